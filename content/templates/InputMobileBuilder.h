#pragma once

namespace Halvex::Content {

/// Registers the on-screen match controls ("InputMobile"): the built-in stick and buttons with
/// the sprint button beside them.
void RegisterInputMobileTemplate();

} // namespace Halvex::Content
