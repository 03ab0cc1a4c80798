#pragma once

namespace Engine::Audio {

/// The master bus limiter: a peak limiter with instant attack, so no output sample ever
/// exceeds the ceiling, and a smooth release back to unity gain.
class Limiter {
public:
    /// Highest output magnitude.
    static constexpr float CEILING = 0.98f;
    /// Seconds for the gain reduction to recover by about two thirds.
    static constexpr float RELEASE_SECONDS = 0.08f;

    explicit Limiter(int sampleRate = 44100);

    /// Limits one stereo frame in place.
    void Process(float& left, float& right);
    /// The gain applied to the last frame (1 when not limiting).
    float Gain() const { return gain_; }

private:
    float release_;
    float gain_ = 1.0f;
};

} // namespace Engine::Audio
