/*
 * Keeps one shared sound callback through which panels play their sounds.
 */
#include "ui/PanelSounds.h"

#include <utility>

namespace Halvex::UI {

PanelSounds::Player& PanelSounds::Current() {
    // Created on first use, so registering does not depend on static initialization order.
    static Player player;
    return player;
}

void PanelSounds::SetPlayer(Player player) {
    Current() = std::move(player);
}

void PanelSounds::ClearPlayer(const Player& player) {
    // A player that leaves late must not remove its successor.
    if (Current() == player) {
        Current() = Player();
    }
}

bool PanelSounds::HasPlayer() {
    return !Current().IsEmpty() && Current().IsAlive();
}

void PanelSounds::Play(const std::string& bucketId) {
    if (bucketId.empty() || !HasPlayer()) {
        return;
    }
    Current()(bucketId, 1.0f);
}

} // namespace Halvex::UI
