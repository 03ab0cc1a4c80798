#pragma once
/// Where panels send their appear and disappear sounds: the interface sound player, which plays
/// a named sound bucket at a volume. The sound module's interface player registers itself here
/// while it is enabled (and clears itself when disabled); with no player registered, or one
/// that was destroyed, panel sounds are skipped silently.

#include "engine/core/Callback.h"

#include <string>

namespace Halvex::UI {

class PanelSounds {
public:
    /// Plays `bucketId` at `volume`.
    using Player = Engine::Callback<void(const std::string& bucketId, float volume)>;

    /// Registers the interface sound player (an empty callback clears it).
    static void SetPlayer(Player player);
    /// Clears the player if it is still `player`.
    static void ClearPlayer(const Player& player);
    static bool HasPlayer();
    /// Plays `bucketId` at volume 1 through the player, if there is one; an empty id plays
    /// nothing.
    static void Play(const std::string& bucketId);

private:
    static Player& Current();
};

} // namespace Halvex::UI
