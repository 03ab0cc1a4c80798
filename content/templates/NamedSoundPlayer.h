#pragma once

namespace Engine {
class Object;
}

namespace Halvex::Content {

/// Puts the app's named-sound player on `root` with the shipped sounds: background "MainBg"
/// (menu) and "GamePlay" (match) on the music group, looping; effects "BtnClick", "GoalChant",
/// "GoalCommentry" and "Spin" on the effects group; the stadium intros of both banks. The
/// match's calls by name (kick-off, goal) are pointed at it.
void AddNamedSoundPlayer(Engine::Object& root);

} // namespace Halvex::Content
