#pragma once
/// The user's control of one footballer of his side on the "MatchEngine" map. It keeps the
/// controlled player, moves him with the stick relative to the camera in three speed bands,
/// hands presses of pass, through pass, cross, shoot and tackle to his input behaviours,
/// switches the controlled player by button, by possession and by distance, steps the side's
/// tactic preset and places the arrow that marks him on the screen. Its side runs `Update` at
/// the start of every frame of its own, before the coach and every player's selection.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "framework/input/InputListener.h"
#include "match/ITeamInputListener.h"
#include "players/playercontroller/MovementType.h"

#include <string>
#include <utility>

namespace Halvex::MatchEngine {
class GameTeam;
namespace Events {
struct PlayerPassEvent;
struct PlayerShootEvent;
struct PlayerCrossEvent;
} // namespace Events
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::UserInput {

class TeamInputListener : public Halvex::Input::InputListener, public ITeamInputListener {
public:
    /// The arrow's anchor above the controlled player.
    static inline const Engine::Vector3 inputWorldOffset{0.0f, 2.0f, 0.0f};
    static constexpr float MOVE_DEADZONE = 0.3f;
    static constexpr float AUTO_SWITCH_DISTANCE = 15.0f;
    static constexpr float AUTO_SWITCH_CHECK_INTERVAL = 0.5f;
    static constexpr float SPRINT_THRESHOLD = 0.75f;
    /// Stick magnitude from which the player walks at normal pace.
    static constexpr float NORMAL_THRESHOLD = 0.5f;
    /// A stick direction longer than this is kept for the input behaviours.
    static constexpr float VALID_DIRECTION = 0.2f;
    /// The arrow stays this many pixels inside the screen's edges.
    static constexpr float ARROW_MARGIN = 50.0f;
    static constexpr const char* INPUT_POINTER_TEMPLATE = "UI/InputPointer";
    static constexpr const char* SPRINT_ACTION = "Sprint";

    TeamInputListener(int playerIndex, GameTeam& gameTeam);
    ~TeamInputListener() override;

    // ITeamInputListener
    void Update(float deltaTime) override;
    Players::PlayerBase* ActivePlayer() const override { return m_ActivePlayer; }
    /// Removes the nine registrations and the three subscriptions and destroys the arrow.
    void Clear() override;

    /// Deselects the body of the player controlled so far, logs "Assigned active player: " and
    /// the new player's type name, and selects his body.
    void SetActivePlayer(Players::PlayerBase* player);

    /// Chooses the controlled player: the side's holder, else a presser of the opponent on the
    /// ball, else a chaser of the loose ball, else the nearest to it.
    void AssignPlayer();
    /// Every 0.5 s of game time: a controlled player more than 15 m from a ball his side does
    /// not hold hands control to `AssignPlayer`.
    void CheckAutoSwitchDistance();
    /// One step of the user side's tactic preset, wrapping within 0..5; raises TeamChangedTactic.
    void UpdateTactic(bool increase);
    /// Relax below 0.5, Normal below 0.75, BestHeCanDo from 0.75 on.
    static Players::PlayerController::MovementType GetMovementType(float inputMagnitude);
    /// Where the arrow goes for the screen point `p` (pixels, depth) of the controlled player on
    /// a `width` × `height` screen, with `ball` the ball's screen point: on screen, at p pointing
    /// down; off screen, where the way from the ball to him leaves the margin, pointing at him.
    /// Returns the pixel position and the rotation (degrees about the view axis).
    static std::pair<Engine::Vector2, float> GetArrowIndicatorPositionAndAngle(const Engine::Vector3& p,
                                                                               const Engine::Vector3& ball,
                                                                               float width, float height);

    /// The current stick direction in world space, and the last one longer than 0.2.
    const Engine::Vector3& Direction() const { return direction; }
    const Engine::Vector3& LastValidDirection() const { return m_lastValidDirection; }
    float NextAutoSwitchCheck() const { return nextAutoSwitchCheck; }
    /// The arrow object (its first child moves and turns), or null.
    Engine::Object* InputPointer() const { return inputPointer.Get(); }
    Engine::Object* InputPointerFollower() const { return inputPointerFollower.Get(); }

    // Input handlers: each returns whether it consumed the input.
    bool MoveInput(const Engine::InputCallbackContext& context);
    bool ChangePlayerInput(const Engine::InputCallbackContext& context);
    bool PassInput(const Engine::InputCallbackContext& context);
    bool ShootInput(const Engine::InputCallbackContext& context);
    bool ThroughtPass(const Engine::InputCallbackContext& context);
    bool CrossInput(const Engine::InputCallbackContext& context);
    bool TackleInput(const Engine::InputCallbackContext& context);
    bool ChangeTacticHighInput(const Engine::InputCallbackContext& context);
    bool ChangeTacticLowInput(const Engine::InputCallbackContext& context);

private:
    void OnPass(const Events::PlayerPassEvent* e);
    void OnShoot(const Events::PlayerShootEvent* e);
    void OnCross(const Events::PlayerCrossEvent* e);
    void OnBallHit(const Players::PlayerBase* player);
    /// A controlled player whose body has physics on.
    bool IsReady() const;
    bool HoldsBall() const;
    /// The stick (x, y) as a world direction, turned by the camera system's yaw.
    Engine::Vector3 StickToWorld(const Engine::Vector2& stick) const;
    template <class T> void ActivatePlayerBehaviour();
    template <class T> void DectivatePlayerBehaviour();
    /// Lets go of a held tackle whose release may never be seen.
    void ReleaseTackle();
    void UpdateSprint() const;
    void UpdatePause();
    void PlaceArrow();
    void DestroyArrow();

    float nextAutoSwitchCheck = 0.0f;
    Players::PlayerBase* m_ActivePlayer = nullptr;
    Engine::Ref<GameTeam> gameTeam;
    Engine::Vector3 m_lastValidDirection{0.0f};
    Engine::Vector3 direction{0.0f};
    Engine::Ref<Engine::Object> inputPointer;
    Engine::Ref<Engine::Object> inputPointerFollower;
    bool sawPause_ = false;
    bool cleared_ = false;
};

} // namespace Halvex::MatchEngine::UserInput
