/*
 * Delivers named input actions to callbacks through one shared table. RegisterAction puts the same
 * Entry in that table and in the listener's own map, which lets Clear find exactly what this
 * listener added. InputCallback then offers the input to the entries of the action's name. The
 * table has no lock, so registering, clearing and dispatching belong on one thread.
 */
#include "framework/input/InputListener.h"

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"

#include <algorithm>

namespace Halvex::Input {

std::map<std::string, InputListener::Registered>& InputListener::RegisteredActions() {
    static std::map<std::string, Registered> table;
    return table;
}

InputListener::InputListener(std::string actionMap, int playerIndex, int /*layer*/)
    : actionMap_(std::move(actionMap)) {
    Engine::Log::Info("[InputListener] Player: {0}", playerIndex);
    if (playerIndex < 0 || playerIndex >= MAX_CONTROLLER) {
        Engine::Log::Error("[InputListener] Maximum {0} players allowed to join the game.", MAX_CONTROLLER);
        return;
    }
    if (Engine::InputSystem* input = Engine::InputSystem::Active()) {
        // With two players joined, index 1 binds, while index 2 passes the limit check but stays
        // unbound.
        if (playerIndex < input->PlayerCount()) {
            playerInput_ = input->PlayerRef(playerIndex);
        }
    }
}

InputListener::~InputListener() {
    Clear();
}

Engine::PlayerInput* InputListener::PlayerInput() const {
    // The temporary lock ends on return, so the raw pointer does not keep the player alive; use it
    // at once and do not store it.
    return playerInput_.lock().get();
}

void InputListener::RegisterAction(const std::string& actionId, InputEntry callback) {
    std::shared_ptr<Engine::PlayerInput> player = playerInput_.lock();
    if (!player) {
        return;
    }
    Engine::InputActionMap* map = player->Actions().FindMap(actionMap_);
    Engine::InputAction* action = map != nullptr ? map->FindAction(actionId) : nullptr;
    if (action == nullptr) {
        Engine::Log::Warning("[InputListener] Action Id is not found {0}", actionId);
        return;
    }
    // A second entry would replace the first in the map, leaving the first in the shared table
    // where Clear could not reach it.
    if (myRegistrations_.contains(actionId)) {
        Engine::Log::Warning("[InputListener] Action {0} is already registered by this listener", actionId);
        return;
    }
    // This creates the list if needed, so it comes after the checks: a refused name leaves no
    // empty list behind.
    Registered& registered = RegisteredActions()[actionId];
    // Subscribing again while the player lives would run the entries twice for one input.
    if (registered.listeningOn.expired()) {
        action->performed.Add(Engine::InputActionCallback(&InputListener::InputCallback));
        registered.listeningOn = player;
        Engine::Log::Info("[" + actionId + "] Listening...");
    }
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    registered.entries.push_back(entry);
    myRegistrations_[actionId] = std::move(entry);
}

void InputListener::Clear() {
    for (auto& [actionId, entry] : myRegistrations_) {
        // A dispatch under way walks its own copy of the list, which the erase below does not
        // touch; the flag is what stops it from calling this entry.
        entry->removed = true;
        auto found = RegisteredActions().find(actionId);
        if (found != RegisteredActions().end()) {
            std::erase(found->second.entries, entry);
        }
    }
    myRegistrations_.clear();
}

void InputListener::InputCallback(const Engine::InputCallbackContext& context) {
    auto found = RegisteredActions().find(context.Action().Name());
    if (found == RegisteredActions().end()) {
        return;
    }
    // A callback may register or clear, which would invalidate iterators into the live list. The
    // copied pointers also keep a running callback's entry alive if its listener is destroyed.
    const std::vector<std::shared_ptr<Entry>> snapshot = found->second.entries;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if ((*it)->removed) {
            continue;
        }
        if ((*it)->callback(context)) {
            return;
        }
    }
}

int InputListener::RegisteredCount(const std::string& actionId) {
    auto found = RegisteredActions().find(actionId);
    return found == RegisteredActions().end() ? 0 : static_cast<int>(found->second.entries.size());
}

bool InputListener::HasList(const std::string& actionId) {
    return RegisteredActions().contains(actionId);
}

} // namespace Halvex::Input
