/*
 * Declares the component that listens for match events while it is enabled, with the constants
 * that set its volumes. The template base owns the audio manager and loads the collection; this
 * class adds the subscriptions and the handlers. Some constants are factors on an event's power,
 * the others are fixed volumes for events whose record is not read.
 */
#pragma once
/// Turns match events into sounds, with volumes from the event's impact or kick strength, all
/// played in 2D from the match's sound collection.

#include "presentation/audio/AudioMaster.h"

namespace Halvex::MatchEngine::Events {
// Forward declarations are enough here because the handlers take pointers; the source file
// includes the full records.
struct BallHitNetEvent;
struct BallHitTheWoodWorkEvent;
struct BallOutByNetEvent;
struct KeeperSavesTheBallEvent;
struct PlayerControlBallEvent;
struct PlayerPassEvent;
struct PlayerCrossEvent;
struct PlayerShootEvent;
struct PlayerChipShootEvent;
struct PlayerDisbalancedEvent;
struct PlayerSlideTackleEvent;
struct PlayerTackledEvent;
struct PlayerThrowInEvent;
struct RefereeLastWhistleEvent;
struct RefereeLongWhistleEvent;
struct RefereeShortWhistleEvent;
} // namespace Halvex::MatchEngine::Events

namespace Halvex::Audio {

class MatchAudio : public AudioMaster<MatchAudio> {
public:
    // Volume per unit of speed: 20 gives 0.55, and 1.0 is reached at about 36.4.
    static constexpr float VELOCITY_TO_SOUND_VOLUME = 0.0275f;
    // Applied to the power directly for ball control and keeper saves, without the speed factor.
    static constexpr float BALL_CONTROL_SOUND_MOD = 0.4f;
    static constexpr float BALL_HIT_GOAL_SOUND_MOD = 0.75f;
    // Also the volume for PlayerTackled and PlayerDisbalanced.
    static constexpr float SLIDE_TACKLE_SOUND_VOLUME = 0.1f;
    static constexpr float THROW_IN_SOUND_VOLUME = 0.2f;
    static constexpr float CHIP_SHOOT_SOUND_VOLUME = 0.4f;
    static constexpr float WHISTLE_MOD = 0.15f;

    /// The volume of a kick of that speed.
    static float Volume(float velocityMagnitude) { return velocityMagnitude * VELOCITY_TO_SOUND_VOLUME; }

protected:
    // Both overrides have to call the base, which loads the collection on enable and releases it
    // on disable.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const char* bucket, float volume);

    // The pointer is null for an event without a record; handlers that read Power check it first.
    void OnBallHitNet(const MatchEngine::Events::BallHitNetEvent* e);
    void OnBallHitTheWoodWork(const MatchEngine::Events::BallHitTheWoodWorkEvent* e);
    void OnBallOutByNet(const MatchEngine::Events::BallOutByNetEvent* e);
    void OnKeeperSavesTheBall(const MatchEngine::Events::KeeperSavesTheBallEvent* e);
    void OnPlayerControlBall(const MatchEngine::Events::PlayerControlBallEvent* e);
    void OnPlayerPass(const MatchEngine::Events::PlayerPassEvent* e);
    void OnPlayerCross(const MatchEngine::Events::PlayerCrossEvent* e);
    void OnPlayerShoot(const MatchEngine::Events::PlayerShootEvent* e);
    void OnPlayerChipShoot(const MatchEngine::Events::PlayerChipShootEvent* e);
    void OnPlayerDisbalanced(const MatchEngine::Events::PlayerDisbalancedEvent* e);
    void OnPlayerSlideTackle(const MatchEngine::Events::PlayerSlideTackleEvent* e);
    void OnPlayerTackled(const MatchEngine::Events::PlayerTackledEvent* e);
    void OnPlayerThrowIn(const MatchEngine::Events::PlayerThrowInEvent* e);
    void OnRefereeLastWhistle(const MatchEngine::Events::RefereeLastWhistleEvent* e);
    void OnRefereeLongWhistle(const MatchEngine::Events::RefereeLongWhistleEvent* e);
    void OnRefereeShortWhistle(const MatchEngine::Events::RefereeShortWhistleEvent* e);

    void Subscribe(bool on);
};

} // namespace Halvex::Audio
