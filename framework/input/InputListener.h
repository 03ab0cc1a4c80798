#pragma once
/// A per-player consumer of named actions of one action map. Every listener of every player
/// shares one process-wide table from action name to registered entries; the dispatcher calls a
/// name's entries newest first and stops at the first that consumes the input. The dispatcher
/// listens on the action of the player whose listener first registered that name, so input of
/// another player's copy of the action reaches no entry.

#include "engine/core/Callback.h"
#include "engine/input/InputCallbackContext.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class PlayerInput;
}

namespace Halvex::Input {

class InputListener {
public:
    /// The number of players that may join; indexes run from 0 to 3.
    static constexpr int MAX_CONTROLLER = 4;

    /// Receives the action's context; returns true when it consumed the input. A callback bound
    /// to a component dies with it (it is then skipped).
    using InputEntry = Engine::Callback<bool(const Engine::InputCallbackContext&)>;

    /// Logs "[InputListener] Player: {0}". An index below 0 or of `MAX_CONTROLLER` or more logs
    /// an error and leaves the listener without a player, as does an index no player has
    /// joined at. `layer` is accepted for its callers and not used.
    InputListener(std::string actionMap, int playerIndex, int layer = 0);
    /// Clears its registrations, so that no entry outlives the owner it calls.
    ~InputListener();
    InputListener(const InputListener&) = delete;
    InputListener& operator=(const InputListener&) = delete;

    /// The joined player at the listener's index, or null.
    Engine::PlayerInput* PlayerInput() const;
    const std::string& ActionMap() const { return actionMap_; }

    /// Appends `callback` to the shared entries of `actionId`. Without a player it does nothing;
    /// when the player's map or its action is missing it logs "[InputListener] Action Id is not
    /// found {0}" and registers nothing; a second registration of one name by this listener
    /// logs a warning and is ignored. The first registration of a name in the process subscribes
    /// the dispatcher and logs "[<name>] Listening...".
    void RegisterAction(const std::string& actionId, InputEntry callback);
    /// Removes this listener's own entries from the shared table; the dispatcher stays subscribed.
    void Clear();

    /// The dispatcher: the entries of the action's name from the newest to the oldest, stopping
    /// after the first that returns true. It walks the entries registered when the dispatch
    /// began, skipping any cleared meanwhile.
    static void InputCallback(const Engine::InputCallbackContext& context);

    /// The number of entries registered for `actionId` across all listeners.
    static int RegisteredCount(const std::string& actionId);
    /// Whether the shared table has a list for `actionId` (made by its first registration).
    static bool HasList(const std::string& actionId);

private:
    struct Entry {
        InputEntry callback;
        bool removed = false;
    };
    struct Registered {
        std::vector<std::shared_ptr<Entry>> entries; // oldest first
        /// The player whose action the dispatcher listens on. When that player's input system
        /// is gone (a new world in the same process), the next registration listens again.
        std::weak_ptr<Engine::PlayerInput> listeningOn;
    };
    static std::map<std::string, Registered>& RegisteredActions();

    std::string actionMap_;
    std::weak_ptr<Engine::PlayerInput> playerInput_;
    std::map<std::string, std::shared_ptr<Entry>> myRegistrations_;
};

} // namespace Halvex::Input
