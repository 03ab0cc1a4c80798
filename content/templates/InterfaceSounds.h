#pragma once
/// The interface's sound player for the screens' templates: the general UI template and the
/// match UI template each carry one.

namespace Engine {
class Object;
}
namespace Halvex::Audio {
class UINavigationAudio;
}

namespace Halvex::Content {

/// The interface's sound buckets (resource path): "POINTER_ENTER" (hover, focus and click),
/// "SELECT", "PANEL_APPEAR" and "PANEL_DISAPPEAR".
inline constexpr const char* MENU_SOUND_COLLECTION = "Audio/Collections/MenuSounds";

/// Adds a child "UINavigationAudio" to `root` with the interface's collection. Call it while
/// the template is built (its hooks run when the build's batch closes).
Audio::UINavigationAudio& AddInterfaceSounds(Engine::Object& root);

} // namespace Halvex::Content
