#pragma once
/// The stadium crowd: a murmur that loops for the whole match, louder while the ball is near
/// either goal, a swell when an attack gets close, and a roar at a goal. It plays in 2D into the
/// effects group from the crowd's own sound collection ("Audio/Collections/CrowdSounds").

#include "engine/core/Handle.h"
#include "presentation/audio/AudioMaster.h"

namespace Engine::Audio {
class AudioSource;
}
namespace Halvex::MatchEngine::Events {
struct GoalEvent;
}

namespace Halvex::Content {

class CrowdAmbience : public Audio::AudioMaster<CrowdAmbience> {
public:
    static constexpr const char* COLLECTION = "Audio/Collections/CrowdSounds";
    /// Volume of the murmur with the ball in midfield, and what an attack adds.
    static constexpr float CALM_VOLUME = 0.35f;
    static constexpr float ATTACK_VOLUME = 0.35f;
    /// Distance from a goal line (m) inside which the crowd starts to rise.
    static constexpr float ATTACK_DISTANCE = 30.0f;
    /// Closeness (0..1) at which an attack makes the crowd swell, and the game seconds between swells.
    static constexpr float SWELL_CLOSENESS = 0.65f;
    static constexpr float SWELL_INTERVAL = 12.0f;
    /// Game seconds the murmur stays raised after a goal.
    static constexpr float GOAL_EXCITEMENT_SECONDS = 8.0f;

    /// How close the ball is to either goal line: 0 in midfield, 1 on the line.
    float Closeness() const { return closeness_; }
    /// The murmur's volume now.
    float MurmurVolume() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void OnGoal(const MatchEngine::Events::GoalEvent* e);
    Engine::Audio::AudioSource* Murmur();
    Engine::Audio::AudioSource* Shouts();

    Engine::Ref<Engine::Audio::AudioSource> murmur_;
    Engine::Ref<Engine::Audio::AudioSource> shouts_;
    float closeness_ = 0.0f;
    double nextSwell_ = 0.0;
    double excitedUntil_ = -1.0;
    bool wasClose_ = false;
};

} // namespace Halvex::Content
