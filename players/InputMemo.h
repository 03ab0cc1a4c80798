#pragma once
/// One remembered result and the exact inputs it was worked out from. Inputs are compared by
/// their bit patterns, not with ==: -0 and +0 (or two NaNs) may give different results, so
/// only inputs that are the same bits count as the same.

#include "engine/core/MathTypes.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace Halvex::MatchEngine::Players {

template <std::size_t Words> class InputMemo {
public:
    /// The inputs, written one after another. A key written short or long is a fault of its
    /// writer: the debug build stops on it, and it never matches a remembered key.
    class Key {
    public:
        Key& Add(float v) { return Word(std::bit_cast<std::uint32_t>(v)); }
        Key& Add(const Engine::Vector3& v) { return Add(v.x).Add(v.y).Add(v.z); }
        Key& Add(bool v) { return Word(v ? 1u : 0u); }
        Key& Add(std::uint64_t v) {
            return Word(static_cast<std::uint32_t>(v)).Word(static_cast<std::uint32_t>(v >> 32));
        }
        bool Full() const { return used_ == Words; }
        friend bool operator==(const Key&, const Key&) = default;

    private:
        Key& Word(std::uint32_t w) {
            if (used_ < Words) {
                words_[used_] = w;
            }
            ++used_;
            return *this;
        }
        std::array<std::uint32_t, Words> words_{};
        std::size_t used_ = 0;
    };

    /// The remembered result when it was worked out from exactly `key`.
    const float* Find(const Key& key) const {
        assert(key.Full());
        return filled_ && key.Full() && key == key_ ? &value_ : nullptr;
    }
    void Keep(const Key& key, float value) {
        assert(key.Full());
        key_ = key;
        value_ = value;
        filled_ = true;
    }
    void Forget() { filled_ = false; }

private:
    Key key_;
    float value_ = 0.0f;
    bool filled_ = false;
};

} // namespace Halvex::MatchEngine::Players
