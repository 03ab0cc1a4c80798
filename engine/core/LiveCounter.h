#pragma once
/// Counts the live instances of a type for leak checks: a member of the counted type, so every
/// construction (copies included) adds one and every destruction takes one away.

namespace Engine {

template <class Tag> class LiveCounter {
public:
    LiveCounter() noexcept { ++count_; }
    LiveCounter(const LiveCounter&) noexcept { ++count_; }
    LiveCounter& operator=(const LiveCounter&) noexcept = default;
    ~LiveCounter() { --count_; }

    static int Count() noexcept { return count_; }

private:
    static inline int count_ = 0;
};

} // namespace Engine
