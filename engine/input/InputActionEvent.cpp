/*
 * Keeps an action's callbacks in order and calls them from a snapshot, so that callbacks may add
 * or remove others, or themselves, during a dispatch.
 */
#include "engine/input/InputActionEvent.h"

#include "engine/core/Log.h"

#include <exception>

namespace Engine {

void InputActionEvent::Add(InputActionCallback callback) {
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entries_.push_back(std::move(entry));
}

bool InputActionEvent::Remove(const InputActionCallback& callback) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->callback == callback) {
            (*it)->removed = true;
            // Erasing alone would not reach a dispatch in progress; the flag set above does,
            // because its snapshot shares the entry.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void InputActionEvent::Raise(const InputCallbackContext& context, const std::string& actionName) const {
    // Copies pointers, not callbacks, which keeps removed entries alive until the loop ends.
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry->removed || !entry->callback.IsAlive()) {
            continue;
        }
        try {
            entry->callback(context);
        } catch (const std::exception& e) {
            Log::Error("[Input] A callback of \"{0}\" failed: {1}", actionName, e.what());
        } catch (...) {
            Log::Error("[Input] A callback of \"{0}\" failed", actionName);
        }
    }
}

} // namespace Engine
