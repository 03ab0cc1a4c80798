#pragma once
/// A headless world with the game's input asset, player 0 on the scripted devices and an empty
/// preference store.

#include "engine/assets/ResourceStore.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "framework/input/InputMobile.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>

namespace Halvex::Tests {

class GameInputWorld : public HeadlessWorld {
protected:
    GameInputWorld() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Engine::Prefs::Install(nullptr);
        Input::InputMobile::AdLoadPanelIsOpened = nullptr;
        input_ = std::make_unique<Engine::InputSystem>(World());
        keys_ = std::make_unique<Engine::ScriptedInput>(*input_);
    }

    void TearDown() override {
        keys_.reset();
        input_.reset();
        HeadlessWorld::TearDown();
        Input::InputMobile::AdLoadPanelIsOpened = nullptr;
    }

    Engine::InputSystem& System() { return *input_; }
    Engine::ScriptedInput& Keys() { return *keys_; }
    Engine::PlayerInput& Player(int index = 0) { return *input_->Player(index); }
    Engine::InputAction& Action(const std::string& map, const std::string& name, int player = 0) {
        return *Player(player).Actions().FindMap(map)->FindAction(name);
    }
    /// Ends the input system early, for tests of what happens without one.
    void EndInput() {
        keys_.reset();
        input_.reset();
    }

private:
    std::unique_ptr<Engine::InputSystem> input_;
    std::unique_ptr<Engine::ScriptedInput> keys_;
};

} // namespace Halvex::Tests
