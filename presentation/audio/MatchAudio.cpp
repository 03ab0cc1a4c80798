/*
 * Plays a named sound bucket for each match event it subscribes to. Handlers are subscribed while
 * the component is enabled; each picks a bucket and a volume and passes both to Play, which hands
 * them to the audio manager held by the base class. Kick and impact volumes scale with the event's
 * power, while tackles, throw-ins, chips and whistles use fixed ones. Events that arrive before
 * the collection has loaded make no sound.
 */
#include "presentation/audio/MatchAudio.h"

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"

namespace Halvex::Audio {

namespace E = MatchEngine::Events;
using Halvex::Events::EventManager;

namespace {

// Record is deduced from the handler's parameter type, so a call names only the method, and
// subscribing and unsubscribing use the same pair of object and method.
template <class Record, class C> void Toggle(bool on, C* self, void (C::*method)(const Record*)) {
    if (on) {
        EventManager::Subscribe<Record>(self, method);
    } else {
        EventManager::UnSubscribe<Record>(self, method);
    }
}

} // namespace

void MatchAudio::OnEnable() {
    AudioMaster<MatchAudio>::OnEnable();
    Subscribe(true);
}

void MatchAudio::OnDisable() {
    // Unsubscribed first, so that no event reaches a handler after the base has released the
    // clips.
    Subscribe(false);
    AudioMaster<MatchAudio>::OnDisable();
}

// One list serves both directions, so whatever is subscribed on enable is also removed on disable.
// A new handler needs its line here to be heard.
void MatchAudio::Subscribe(bool on) {
    Toggle(on, this, &MatchAudio::OnBallHitNet);
    Toggle(on, this, &MatchAudio::OnBallHitTheWoodWork);
    Toggle(on, this, &MatchAudio::OnBallOutByNet);
    Toggle(on, this, &MatchAudio::OnKeeperSavesTheBall);
    Toggle(on, this, &MatchAudio::OnPlayerControlBall);
    Toggle(on, this, &MatchAudio::OnPlayerPass);
    Toggle(on, this, &MatchAudio::OnPlayerCross);
    Toggle(on, this, &MatchAudio::OnPlayerShoot);
    Toggle(on, this, &MatchAudio::OnPlayerChipShoot);
    Toggle(on, this, &MatchAudio::OnPlayerDisbalanced);
    Toggle(on, this, &MatchAudio::OnPlayerSlideTackle);
    Toggle(on, this, &MatchAudio::OnPlayerTackled);
    Toggle(on, this, &MatchAudio::OnPlayerThrowIn);
    Toggle(on, this, &MatchAudio::OnRefereeLastWhistle);
    Toggle(on, this, &MatchAudio::OnRefereeLongWhistle);
    Toggle(on, this, &MatchAudio::OnRefereeShortWhistle);
}

void MatchAudio::Play(const char* bucket, float volume) {
    // The base creates the manager in Initialize, so the pointer is null until that has first run.
    if (audioManager) {
        audioManager->Play(bucket, volume);
    }
}

// An empty record carries no power: there is nothing to size the sound by.

void MatchAudio::OnBallHitNet(const E::BallHitNetEvent* e) {
    if (e != nullptr) {
        Play("BallHitTheGoalNet", e->Power * BALL_HIT_GOAL_SOUND_MOD);
    }
}

void MatchAudio::OnBallHitTheWoodWork(const E::BallHitTheWoodWorkEvent* e) {
    if (e != nullptr) {
        // Power 20 is damped to 15, then scaled by 0.0275 to a volume of 0.4125.
        Play("BallHitTheWoodWork", Volume(e->Power * BALL_HIT_GOAL_SOUND_MOD));
    }
}

void MatchAudio::OnBallOutByNet(const E::BallOutByNetEvent* e) {
    if (e != nullptr) {
        Engine::Log::Info("{0}", e->Power);
        Play("BallOutByTheNet", Volume(e->Power * BALL_HIT_GOAL_SOUND_MOD));
    }
}

void MatchAudio::OnKeeperSavesTheBall(const E::KeeperSavesTheBallEvent* e) {
    if (e != nullptr) {
        // Power is scaled by 0.4 alone, without the speed factor of Volume: 0.5 gives 0.2.
        Play("GoalKeeperHoldTheBall", e->Power * BALL_CONTROL_SOUND_MOD);
    }
}

void MatchAudio::OnPlayerControlBall(const E::PlayerControlBallEvent* e) {
    if (e != nullptr) {
        Play("PlayerControlBall", e->Power * BALL_CONTROL_SOUND_MOD);
    }
}

void MatchAudio::OnPlayerPass(const E::PlayerPassEvent* e) {
    if (e != nullptr) {
        Play("PlayerPass", Volume(e->Power));
    }
}

void MatchAudio::OnPlayerCross(const E::PlayerCrossEvent* e) {
    if (e != nullptr) {
        Play("PlayerCross", Volume(e->Power));
    }
}

void MatchAudio::OnPlayerShoot(const E::PlayerShootEvent* e) {
    if (e != nullptr) {
        Play("PlayerShoot", Volume(e->Power));
    }
}

void MatchAudio::OnPlayerChipShoot(const E::PlayerChipShootEvent*) {
    // The record is not read, so an empty one plays as well.
    Play("PlayerChipShoot", CHIP_SHOOT_SOUND_VOLUME);
}

void MatchAudio::OnPlayerDisbalanced(const E::PlayerDisbalancedEvent*) {
    // Shares its constant with the slide tackle and the tackled player, so changing it moves all
    // three sounds.
    Play("PlayerDisbalanced", SLIDE_TACKLE_SOUND_VOLUME);
}

void MatchAudio::OnPlayerSlideTackle(const E::PlayerSlideTackleEvent*) {
    Play("PlayerSlideTackle", SLIDE_TACKLE_SOUND_VOLUME);
}

void MatchAudio::OnPlayerTackled(const E::PlayerTackledEvent*) { Play("PlayerTackled", SLIDE_TACKLE_SOUND_VOLUME); }

void MatchAudio::OnPlayerThrowIn(const E::PlayerThrowInEvent*) { Play("PlayerThrowIn", THROW_IN_SOUND_VOLUME); }

// For the whistles the constant is the volume itself, not a factor on a value from the event.
void MatchAudio::OnRefereeLastWhistle(const E::RefereeLastWhistleEvent*) { Play("RefereeLastWhistle", WHISTLE_MOD); }

void MatchAudio::OnRefereeLongWhistle(const E::RefereeLongWhistleEvent*) { Play("RefereeLongWhistle", WHISTLE_MOD); }

void MatchAudio::OnRefereeShortWhistle(const E::RefereeShortWhistleEvent*) {
    Play("RefereeShortWhistle", WHISTLE_MOD);
}

} // namespace Halvex::Audio
