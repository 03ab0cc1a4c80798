/*
 * Reads the map and scheme of player 0 but switches the map of every joined player. The active
 * input system is looked up on each call, so nothing here holds a pointer to it.
 */
#include "framework/input/GameInput.h"

#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"

namespace Halvex::Input {

namespace {

// Null without an active input system; the readers below turn a null player into an empty string.
Engine::PlayerInput* FirstPlayer() {
    Engine::InputSystem* input = Engine::InputSystem::Active();
    return input != nullptr ? input->Player(0) : nullptr;
}

void SwitchAll(const char* map) {
    if (Engine::InputSystem* input = Engine::InputSystem::Active()) {
        for (int i = 0; i < input->PlayerCount(); ++i) {
            input->Player(i)->SwitchMap(map);
        }
    }
}

} // namespace

std::string GameInput::ActiveMap() {
    Engine::PlayerInput* player = FirstPlayer();
    return player != nullptr ? player->CurrentMap() : std::string();
}

std::string GameInput::ActiveSchema() {
    Engine::PlayerInput* player = FirstPlayer();
    return player != nullptr ? player->CurrentScheme() : std::string();
}

void GameInput::SwitchToMatchEngine() {
    SwitchAll(MATCH_ENGINE_MAP);
}

void GameInput::SwitchToUI() {
    SwitchAll(UI_MAP);
}

} // namespace Halvex::Input
