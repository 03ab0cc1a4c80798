/*
 * Each update turns the ball's distance from the nearer goal line into a smoothed closeness, which
 * sets the looping murmur's volume and, on crossing a threshold, fires a one-off swell. A goal
 * event cuts across this: it plays the cheer and sets a deadline until which the volume ignores
 * closeness. Both paths do nothing until the base is initialised and has its audio manager.
 */
#include "content/match/CrowdAmbience.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/MatchManager.h"
#include "match/balls/Ball.h"

#include <algorithm>

namespace Halvex::Content {

namespace {

constexpr const char* MURMUR = "Crowd_Ambience";
constexpr const char* SWELL = "Crowd_Swell";
constexpr const char* CHEER = "Crowd_Cheer";
/// How fast the murmur follows the play (share of the gap closed per second).
constexpr float FOLLOW_RATE = 1.5f;

Engine::Audio::AudioSource& MakeSource(Engine::Object& parent, const char* name) {
    Engine::Object& object = Engine::Object::Create(name, &parent);
    auto& source = object.AddComponent<Engine::Audio::AudioSource>();
    source.SetOutputGroup(Engine::Audio::MixerGroup::SFX);
    source.SetSpatialBlend(0.0f);
    return source;
}

} // namespace

void CrowdAmbience::OnEnable() {
    AudioMaster<CrowdAmbience>::OnEnable();
    Halvex::Events::EventManager::Subscribe<MatchEngine::Events::GoalEvent>(this, &CrowdAmbience::OnGoal);
}

void CrowdAmbience::OnDisable() {
    Halvex::Events::EventManager::UnSubscribe<MatchEngine::Events::GoalEvent>(this, &CrowdAmbience::OnGoal);
    // Reads the handle directly, since Murmur() would create a source just to stop it.
    if (Engine::Audio::AudioSource* murmur = murmur_.Get()) {
        murmur->Stop();
        murmur->SetClip({});
    }
    AudioMaster<CrowdAmbience>::OnDisable();
}

Engine::Audio::AudioSource* CrowdAmbience::Murmur() {
    if (!murmur_) {
        murmur_ = MakeSource(GetObject(), "Murmur").Self<Engine::Audio::AudioSource>();
        murmur_->SetLoop(true);
    }
    return murmur_.Get();
}

Engine::Audio::AudioSource* CrowdAmbience::Shouts() {
    if (!shouts_) {
        shouts_ = MakeSource(GetObject(), "Shouts").Self<Engine::Audio::AudioSource>();
    }
    return shouts_.Get();
}

float CrowdAmbience::MurmurVolume() const {
    const bool excited = Engine::Time::GameTimeAsDouble() < excitedUntil_;
    // Excitement replaces closeness rather than adding to it, so the volume peaks at 0.35 + 0.35 =
    // 0.7; closeness 0.5 gives 0.525.
    return CALM_VOLUME + ATTACK_VOLUME * (excited ? 1.0f : closeness_);
}

void CrowdAmbience::OnUpdate() {
    if (!isInitialized || !audioManager) {
        return;
    }
    Engine::Audio::AudioSource* murmur = Murmur();
    // The shouts' source is made with the murmur's, before play, so that the first swell or
    // cheer in play makes no object.
    (void)Shouts();
    if (!murmur->IsPlaying()) {
        murmur->SetClip(audioManager->GetClip(MURMUR));
        murmur->SetVolume(MurmurVolume());
        murmur->Play();
    }
    // Without a manager or ball the target stays 0 and the murmur sinks back to calm.
    float target = 0.0f;
    MatchEngine::MatchManager* manager = MatchEngine::MatchManager::Current();
    if (manager != nullptr && manager->ball) {
        const float x = manager->ball->GetTransform().Position().x;
        // The goal lines lie at x = 0 and x = fieldEndX. With an end of 105, a ball at x = 90 is
        // 15 m away, giving 1 - 15/30 = 0.5.
        const float toGoal = std::min(std::fabs(x), std::fabs(static_cast<float>(manager->fieldEndX) - x));
        target = std::clamp(1.0f - toGoal / ATTACK_DISTANCE, 0.0f, 1.0f);
    }
    const float dt = Engine::Time::DeltaTime();
    // The cap stops a long frame from overshooting the target.
    closeness_ += (target - closeness_) * std::min(1.0f, FOLLOW_RATE * dt);
    murmur->SetVolume(MurmurVolume());

    const bool close = closeness_ >= SWELL_CLOSENESS;
    const double now = Engine::Time::GameTimeAsDouble();
    // Only the upward crossing counts. One that falls inside the interval is lost: closeness must
    // drop below the threshold and rise again.
    if (close && !wasClose_ && now >= nextSwell_) {
        nextSwell_ = now + SWELL_INTERVAL;
        Shouts()->PlayOnce(audioManager->GetClip(SWELL), 0.8f);
    }
    wasClose_ = close;
}

void CrowdAmbience::OnGoal(const MatchEngine::Events::GoalEvent*) {
    if (!isInitialized || !audioManager) {
        return;
    }
    // A second goal restarts the period instead of extending it.
    excitedUntil_ = Engine::Time::GameTimeAsDouble() + GOAL_EXCITEMENT_SECONDS;
    Shouts()->PlayOnce(audioManager->GetClip(CHEER), 1.0f);
}

} // namespace Halvex::Content
