#pragma once

namespace Halvex::MatchEngine {

/// Pauses and resumes the match: time scale 0 while paused, the app's normal 1.5 after.
class MatchPause {
public:
    static bool IsPaused() { return isPaused_; }
    /// Toggles the pause. Pausing opens the pause panel (a pause event with a record) and then
    /// stops time; resuming restores the time scale and closes the panel (the empty record).
    static void Pause();
    static constexpr float NORMAL_TIME_SCALE = 1.5f;

private:
    static inline bool isPaused_ = false;
};

} // namespace Halvex::MatchEngine
