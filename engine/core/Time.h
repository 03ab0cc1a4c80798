#pragma once
/// Time has four faces: scaled frame time and game time, unscaled frame time, real time (task
/// delays, real-second waits) and the fixed step. A windowed run reads the system clock; a
/// headless run advances one virtual clock by a fixed frame step, so every clock moves together
/// and a run is repeatable.
///
/// `Clock` belongs to a world; `Time` reads the clock of the active world.

#include "engine/core/DateTime.h"

#include <cstdint>

namespace Engine {

class Clock {
public:
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 5;
    static constexpr float MAX_UNSCALED_DELTA = 0.25f;

    /// Headless: every frame advances real time by `frameStep` seconds.
    void UseVirtualTime(double frameStep);
    void UseSystemTime();
    bool IsVirtual() const { return virtual_; }
    double FrameStep() const { return frameStep_; }
    void SetFrameStep(double seconds);

    /// Phase 0: advances every clock by one frame; returns the number of fixed steps owed.
    int BeginFrame();
    /// Inside a fixed step, `DeltaTime` reads the fixed step and `GameTime` the fixed clock.
    void BeginFixedStep();
    void EndFixedStep();

    float DeltaTime() const { return inFixedStep_ ? FIXED_STEP : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since start (the fixed clock inside a fixed step).
    double GameTime() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    double RealTime() const { return realTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    float TimeScale() const { return timeScale_; }
    /// Any finite value >= 0; takes effect from the next frame. Others are refused and logged.
    void SetTimeScale(float scale);
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Wall clocks. Headless: a fixed origin (2024-01-01 12:00:00 UTC, local = UTC) plus
    /// virtual real time plus an offset that tests can move without moving real time.
    DateTime UtcNow() const;
    DateTime LocalNow() const;
    void SetWallClockOrigin(DateTime utc) { wallOrigin_ = utc; }
    void ShiftWallClock(double seconds) { wallOffset_ += seconds; }

private:
    double SystemSeconds() const;

    bool virtual_ = true;
    double frameStep_ = 1.0 / 60.0;
    double virtualOffset_ = 0.0;
    double systemStart_ = 0.0;
    double lastSystem_ = 0.0;

    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double gameTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double realTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    bool inFixedStep_ = false;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;

    DateTime wallOrigin_ = DateTime::FromParts(2024, 1, 1, 12, 0, 0);
    double wallOffset_ = 0.0;
};

/// The active world's clock, read the way game code reads time.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return Clock::FIXED_STEP; }
    /// Game time in seconds (scaled).
    static float GameTime();
    static double GameTimeAsDouble();
    static float UnscaledTime();
    static double RealTime();
    static std::uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static void SetTargetFrameRate(int fps);
    static DateTime UtcNow();
    static DateTime LocalNow();
};

} // namespace Engine
