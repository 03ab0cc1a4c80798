/*
 * Turns one process-wide stream of 32-bit draws into integers, floats, ids and points. The
 * mappings pull their bits through NextBits, which prefers an installed test source to the
 * generator, so rigged bits reach all of them. Generator and test source share one function-local
 * static, seeded with 0 until Seed is called. Changing how many draws a mapping takes, or their
 * order, shifts every later result for the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {

namespace {

/// PCG32 (XSH-RR output, 64-bit LCG state) as published by O'Neill.
class Pcg32 {
public:
    void Seed(std::uint64_t seed, std::uint64_t stream) {
        state_ = 0;
        // The low bit keeps the increment odd, which the generator needs for its full period;
        // stream 54 gives 109.
        increment_ = (stream << 1u) | 1u;
        Next();
        state_ += seed;
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + increment_;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        // The mask keeps the left shift within 0..31: rotation 5 gives 27, and rotation 0 gives 0
        // instead of an undefined shift by 32.
        return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
    }

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

/// Fixed stream; only the seed varies between runs.
constexpr std::uint64_t STREAM = 54;

struct Source {
    Source() { generator.Seed(0, STREAM); }
    Pcg32 generator;
    std::function<std::uint32_t()> testSource;
};

Source& TheSource() {
    static Source source;
    return source;
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    TheSource().generator.Seed(seed, STREAM);
}

std::uint32_t Random::NextBits() {
    Source& source = TheSource();
    return source.testSource ? source.testSource() : source.generator.Next();
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // Multiply-shift maps 32 bits onto the span with one draw, whatever the span.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // The offset stays below the span. For Range(1, 7) the span is 6: bits 0x80000000 give offset
    // 3 and result 4, and 0xFFFFFFFF gives 5 and 6.
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextBits()) * span) >> 32u;
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(offset));
}

float Random::Value() {
    constexpr float MAX_24 = 16777215.0f;
    return static_cast<float>(NextBits() >> 8u) / MAX_24;
}

float Random::Range(float a, float b) {
    const float result = a + (b - a) * Value();
    // Rounding of the sum may step one ulp past an end; the range is a promise.
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

std::uint64_t Random::FreshId() {
    // Separate statements fix the draw order; operands of a single expression could be evaluated
    // either way round.
    const std::uint64_t high = NextBits();
    const std::uint64_t low = NextBits();
    return (high << 32u) | low;
}

Vector2 Random::InsideUnitCircle() {
    const float radius = std::sqrt(Value());
    // The square root spreads points evenly by area: a quarter of the draws land within radius
    // 0.5, which holds a quarter of the disc.
    const double angle = static_cast<double>(Value()) * 2.0 * 3.14159265358979323846;
    return Vector2(radius * static_cast<float>(std::cos(angle)),
                   radius * static_cast<float>(std::sin(angle)));
}

Vector3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const double angle = static_cast<double>(Value()) * 2.0 * 3.14159265358979323846;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * static_cast<float>(std::cos(angle)), r * static_cast<float>(std::sin(angle)), z);
}

// Scopes nest through the saved source, so they must end in reverse order of creation.
Random::ScopedTestSource::ScopedTestSource(std::function<std::uint32_t()> source)
    : previous_(std::exchange(TheSource().testSource, std::move(source))) {}

Random::ScopedTestSource::~ScopedTestSource() {
    TheSource().testSource = std::move(previous_);
}

} // namespace Engine
