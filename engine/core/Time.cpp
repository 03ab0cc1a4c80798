/*
 * Advances frame and fixed-step time and serves the static Time functions from the active world's
 * clock. BeginFrame takes its step from the virtual frame step or the steady clock, updates real,
 * unscaled and scaled time, and returns how many fixed steps are due. BeginFixedStep and
 * EndFixedStep then advance fixed time and mark the span between them. Calendar time follows real
 * time in virtual mode and the system clock otherwise.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {

void Clock::UseVirtualTime(double frameStep) {
    virtual_ = true;
    frameStep_ = frameStep;
    // Keeps real time continuous when the step changes. At frame 10 and 0.5 s, a new step of 0.1
    // gives offset -0.5, so the next frame reads 11 * 0.1 - 0.5 = 0.6.
    virtualOffset_ = realTime_ - double(frameCount_) * frameStep_;
}

void Clock::SetFrameStep(double seconds) {
    if (virtual_) {
        UseVirtualTime(seconds);
    } else {
        frameStep_ = seconds;
    }
}

void Clock::UseSystemTime() {
    virtual_ = false;
    systemStart_ = SystemSeconds();
    // Restarts the reference point, so time spent in virtual mode is not counted as one long step.
    lastSystem_ = systemStart_;
}

double Clock::SystemSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int Clock::BeginFrame() {
    double step;
    if (virtual_) {
        step = frameStep_;
    } else {
        double now = SystemSeconds();
        step = frameCount_ == 0 ? 0.0 : now - lastSystem_;
        lastSystem_ = now;
    }
    // Virtual time is a product, not a running sum, so it does not drift over a long run.
    realTime_ = virtual_ ? double(frameCount_ + 1) * frameStep_ + virtualOffset_ : realTime_ + step;
    // The cap limits what a stall adds to unscaled and game time; real time has already taken the
    // full step. A virtual step is exempt from it.
    unscaledDeltaTime_ = static_cast<float>(std::min(step, double(MAX_UNSCALED_DELTA)));
    if (virtual_) {
        unscaledDeltaTime_ = static_cast<float>(step);
    }
    // Scaling comes before accumulation, so a scale of 0 stops game time and adds no fixed steps
    // while unscaled time runs on.
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    gameTime_ += deltaTime_;
    ++frameCount_;

    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // A tolerance keeps float rounding of 0.025 + 0.025 ... from skipping a due step.
    constexpr double EPS = 1e-9;
    double owed = fixedAccumulator_;
    while (owed + EPS >= FIXED_STEP && steps < MAX_FIXED_STEPS_PER_FRAME) {
        // The remainder carries over: with a fixed step of 0.02, 0.05 owed gives two steps and
        // leaves 0.01. It may dip below zero by the tolerance, which the next frame repays.
        owed -= FIXED_STEP;
        ++steps;
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME && owed + EPS >= FIXED_STEP) {
        owed = std::fmod(owed, double(FIXED_STEP)); // a hitch: drop what is beyond the cap
    }
    fixedAccumulator_ = owed;
    return steps;
}

void Clock::BeginFixedStep() {
    fixedTime_ += FIXED_STEP;
    inFixedStep_ = true;
}

void Clock::EndFixedStep() {
    inFixedStep_ = false;
}

void Clock::SetTimeScale(float scale) {
    // Zero is accepted as a pause; a refused value leaves the previous scale in force.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Error("[Time] Refused time scale {0}", scale);
        return;
    }
    timeScale_ = scale;
}

DateTime Clock::UtcNow() const {
    if (virtual_) {
        return wallOrigin_.AddSeconds(realTime_ + wallOffset_);
    }
    using namespace std::chrono;
    double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return DateTime::FromUnixSeconds(unix + wallOffset_);
}

DateTime Clock::LocalNow() const {
    DateTime utc = UtcNow();
    // Virtual local time equals UTC, so results do not depend on the machine's time zone.
    if (virtual_) {
        return utc;
    }
    std::time_t t = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    // The offset is in seconds east of UTC and includes daylight saving at that moment, for
    // example 3600 for one hour ahead.
    return utc.AddSeconds(static_cast<double>(local.tm_gmtoff));
}

namespace {
// Looked up on every call, so readers follow a change of active world. A setter called with no
// active world changes only the fallback clock.
Clock& ActiveClock() {
    static Clock fallback; // reads before any world exists stay harmless
    World* w = World::Active();
    return w ? w->GetClock() : fallback;
}
} // namespace

float Time::DeltaTime() {
    return ActiveClock().DeltaTime();
}
float Time::UnscaledDeltaTime() {
    return ActiveClock().UnscaledDeltaTime();
}
float Time::GameTime() {
    // Past 65536 s adjacent floats lie about 0.008 s apart; GameTimeAsDouble keeps finer
    // differences.
    return static_cast<float>(ActiveClock().GameTime());
}
double Time::GameTimeAsDouble() {
    return ActiveClock().GameTime();
}
float Time::UnscaledTime() {
    return static_cast<float>(ActiveClock().UnscaledTime());
}
double Time::RealTime() {
    return ActiveClock().RealTime();
}
std::uint64_t Time::FrameCount() {
    return ActiveClock().FrameCount();
}
float Time::TimeScale() {
    return ActiveClock().TimeScale();
}
void Time::SetTimeScale(float scale) {
    ActiveClock().SetTimeScale(scale);
}
void Time::SetTargetFrameRate(int fps) {
    ActiveClock().SetTargetFrameRate(fps);
}
DateTime Time::UtcNow() {
    return ActiveClock().UtcNow();
}
DateTime Time::LocalNow() {
    return ActiveClock().LocalNow();
}

} // namespace Engine
