/*
 * Scales both channels by one shared gain, which keeps the stereo balance, recovering a little
 * before each peak check.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {

Limiter::Limiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (RELEASE_SECONDS * static_cast<float>(std::max(sampleRate, 1))))) {}

void Limiter::Process(float& left, float& right) {
    gain_ += (1.0f - gain_) * release_;
    const float peak = std::max(std::fabs(left), std::fabs(right));
    // A peak of 1.96 at unity gain sets the gain to 0.98 / 1.96 = 0.5 for this very frame.
    if (peak * gain_ > CEILING) {
        gain_ = CEILING / peak;
    }
    left *= gain_;
    right *= gain_;
}

} // namespace Engine::Audio
