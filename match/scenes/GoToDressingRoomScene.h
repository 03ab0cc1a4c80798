#pragma once
/// The walk-off after the final whistle: every player walks to a point beyond the near
/// touchline at mid-length, and the rest of the match logic never runs again (no clock, no
/// goal, no restart).

#include "match/scenes/IMatchScene.h"

namespace Halvex::MatchEngine::Events {
struct FinalWhistleEvent;
}

namespace MatchEngine::MatchScenes {

class GoToDressingRoomScene : public IMatchScene {
public:
    /// Where the players walk to: (fieldEndX × 0.5, 0, WALK_OFF_Z).
    static constexpr float WALK_OFF_Z = -50.0f;

    /// Subscribes to `FinalWhistleEvent` until `Dispose`.
    GoToDressingRoomScene();
    ~GoToDressingRoomScene() override;
    GoToDressingRoomScene(const GoToDressingRoomScene&) = delete;
    GoToDressingRoomScene& operator=(const GoToDressingRoomScene&) = delete;

    /// Failed until the final whistle; then one walk-off step and BlockLogic every frame.
    ESceneResult Update() override;
    void Dispose() override;
    void FinalWhistle(const Halvex::MatchEngine::Events::FinalWhistleEvent* e);

    bool IsMatchCompleted() const { return isMatchCompleted_; }

private:
    void WalkOffStep();

    bool isMatchCompleted_ = false;
    bool subscribed_ = false;
};

} // namespace MatchEngine::MatchScenes
