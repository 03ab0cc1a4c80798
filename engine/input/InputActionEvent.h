#pragma once

#include "engine/core/Callback.h"
#include "engine/input/InputCallbackContext.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

using InputActionCallback = Callback<void(const InputCallbackContext&)>;

/// An action's "performed" notification. Callbacks run synchronously in phase 1, in the order
/// they were added. A callback added during a dispatch first runs on the next one; one removed
/// during a dispatch is not called by it; one whose target was destroyed is skipped. An
/// exception leaving a callback is logged and the others still run.
class InputActionEvent {
public:
    void Add(InputActionCallback callback);
    /// Removes the first equal callback; false when there is none.
    bool Remove(const InputActionCallback& callback);
    int Count() const { return static_cast<int>(entries_.size()); }

    void Raise(const InputCallbackContext& context, const std::string& actionName) const;

private:
    struct Entry {
        InputActionCallback callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace Engine
