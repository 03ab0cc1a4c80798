#pragma once

namespace Halvex::Events {

/// The marker of every event record: the bus and the event-driven panels take only these.
struct IBaseEvent {};

} // namespace Halvex::Events
