#pragma once
/// Registers every scene builder of the content with the engine's scene registry. Called once
/// at start-up (static libraries drop self-registering objects, so registration is explicit).

namespace Halvex::Content {

void RegisterContentScenes();

} // namespace Halvex::Content
