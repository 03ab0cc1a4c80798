#pragma once
/// Cancellation for match-scoped asynchronous work. A task that awaits with a cancelled
/// token ends at its next resumption without running further code; nothing is logged.

#include <memory>

namespace Engine {

class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancelled() const { return state_ && *state_; }
    bool CanBeCancelled() const { return static_cast<bool>(state_); }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<bool> state) : state_(std::move(state)) {}
    std::shared_ptr<bool> state_;
};

class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<bool>(false)) {}
    void Cancel() { *state_ = true; }
    bool IsCancelled() const { return *state_; }
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<bool> state_;
};

} // namespace Engine
