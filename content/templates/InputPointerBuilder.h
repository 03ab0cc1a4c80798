#pragma once

namespace Halvex::Content {

/// Registers "UI/InputPointer", the arrow over the user's controlled player: a screen-space root
/// whose first child is the arrow, pointing along its local +x.
void RegisterInputPointerTemplate();

} // namespace Halvex::Content
