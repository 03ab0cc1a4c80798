/*
 * Waits for the final whistle and then walks both sides off the pitch. The event handler only sets
 * a flag; Update reads it and from then on runs one walk-off step per call, until Dispose clears
 * the flag. The step keeps no state of its own and looks the match up afresh each time.
 */
#include "match/scenes/GoToDressingRoomScene.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

namespace MatchEngine::MatchScenes {

using Halvex::Events::EventManager;
using Halvex::MatchEngine::MatchManager;
using Halvex::MatchEngine::Players::PlayerBase;
using Halvex::MatchEngine::Players::PlayerController::MovementType;

GoToDressingRoomScene::GoToDressingRoomScene() {
    EventManager::Subscribe(this, &GoToDressingRoomScene::FinalWhistle);
    subscribed_ = true;
}

GoToDressingRoomScene::~GoToDressingRoomScene() {
    Dispose();
}

void GoToDressingRoomScene::Dispose() {
    // The destructor calls this again after an explicit Dispose; the flag keeps it to one
    // unsubscribe per subscription.
    if (subscribed_) {
        EventManager::UnSubscribe(this, &GoToDressingRoomScene::FinalWhistle);
        subscribed_ = false;
    }
    isMatchCompleted_ = false;
}

void GoToDressingRoomScene::FinalWhistle(const Halvex::MatchEngine::Events::FinalWhistleEvent*) {
    isMatchCompleted_ = true;
}

ESceneResult GoToDressingRoomScene::Update() {
    if (!isMatchCompleted_) {
        return ESceneResult::Failed;
    }
    WalkOffStep();
    return ESceneResult::BlockLogic;
}

void GoToDressingRoomScene::WalkOffStep() {
    MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        return;
    }
    if (Halvex::MatchEngine::Balls::Ball* ball = manager->ball.Get()) {
        ball->Release();
    }
    const float time = Engine::Time::GameTime();
    const float deltaTime = Engine::Time::DeltaTime();
    // One target shared by both sides: a fieldEndX of 100 gives x = 50.
    const Engine::Vector3 target(static_cast<float>(manager->fieldEndX) * 0.5f, 0.0f, WALK_OFF_Z);
    // The sides' own lists: the same players as the match's list, and emptied when a side is
    // cleared, so a cleared match is never walked through freed players.
    for (Halvex::MatchEngine::GameTeam* side : {manager->GameTeam1.Get(), manager->GameTeam2.Get()}) {
        if (side == nullptr) {
            continue;
        }
        for (PlayerBase* player : side->GamePlayers()) {
            // A goal celebration switches physics off for some players until its restore, so it is
            // switched on here whatever state they were left in.
            if (auto* controller = player->PlayerController()) {
                controller->SetPhysicsEnabled(true);
            }
            // ProcessMovement runs only for a player whose MoveTo returned false in this step.
            if (!player->MoveTo(deltaTime, target, true, MovementType::Relax)) {
                player->ProcessMovement(time, deltaTime);
            }
        }
    }
}

} // namespace MatchEngine::MatchScenes
