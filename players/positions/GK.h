#pragma once
/// The goalkeeper. Unlike the field players he carries none of the shared behaviours: his list
/// is his own nine (guard and dive, hold, walk out, drop-kick, carry, throw, chase, press, goal
/// kick). He takes the ball differently too: a touch counts at most once a second, the ball's
/// speed weighs cubed and a dive makes it harder still, and a ball he catches inside the area in
/// front of his goal is held in hand, where nobody may take it (unless a teammate played it to
/// him). His formation spot is always his goal line.

#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "match/tactics/TacticEnums.h"
#include "players/PlayerBase.h"
#include "players/roles/BehaviourEntry.h"

#include <memory>
#include <span>
#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {
class GKShieldBehaviour;
}

namespace Halvex::MatchEngine::Players::Positions {

/// A rectangle in the ground plane: `x` and `width` along the pitch's length, `y` and `height`
/// across it (world z). Lower edges belong to it, upper edges do not.
struct GroundRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(float px, float pz) const {
        return px >= x && px < x + width && pz >= y && pz < y + height;
    }
    friend bool operator==(const GroundRect&, const GroundRect&) = default;
};

class GK : public PlayerBase {
public:
    /// The secure area in front of the own goal: metres along the length and across.
    static constexpr float SECURE_X_SIZE = 14.0f;
    static constexpr float SECURE_Z_SIZE = 34.5f;
    /// The ball's horizontal speed is raised to this power before the control roll.
    static constexpr float GK_BALL_CONTROL_IMPULSE_POW = 3.0f;
    /// Seconds (game time) after a handled touch during which touches are refused.
    static constexpr float NEXT_BALL_TOUCH_OFFSET = 1.0f;
    /// A missed ball at least this high (m) makes the keeper react to the miss.
    static constexpr float MIN_Y_FOR_REACT_BALL_MISS = 0.5f;
    /// Scales the dive's extra difficulty by ball height.
    static constexpr float BALL_HEIGHT_TO_IMPACT_MOD = 10.0f;
    /// A secured catch below this height (m), when not diving, plays the low save.
    static constexpr float MAX_BALL_HEIGHT_FOR_LOW_SAVE = 0.6f;

    /// A keeper of `gameTeam` with his card and the keeper's kit (may be empty).
    GK(GameTeam* gameTeam, std::shared_ptr<MatchPlayer> matchPlayer,
       std::shared_ptr<Engine::Material> kitMaterial);
    ~GK() override;

    /// The keeper's nine, in priority order (classes not yet in the game are left out).
    static std::span<const BehaviourEntry> PriorityList();

    /// His own list, built on the first read and kept for the match (the same object every time).
    const std::vector<Behaviours::BaseBehaviour*>& Behaviours() override;
    /// The body moves, the shared upkeep runs, then the secure area follows the own goal.
    void Behave(const TickContext& tick) override;
    /// One metre in front of the middle of the own goal, whatever the rest of the arguments.
    Engine::Vector3 GetFieldPosition(bool teammateHasTheBall, Tactics::TeamBehaviour teamBehaviour,
                                     int fieldEndX, int fieldEndY, const Engine::Vector3& ballPosition,
                                     const PlayerBase* markingTarget, float offsideLine,
                                     const GoalNet& goalNet, const GoalNet& targetGoalNet) override;
    /// At most one handled touch per second; the impulse is cubed, and a dive adds the height
    /// curve's difficulty. A miss of a ball at least 0.5 m high, when not diving, plays the miss.
    bool OnBallTouch(float touchHeight, float impulse, Balls::Ball& ball) override;
    /// Holds the ball; secured in hand (protected, hands on the ball) only when caught inside
    /// the secure area and not played to him by a teammate. A goal-kick holder is secured
    /// without the hands.
    void OnBallHold() override;
    /// Lets go; the hands come off the ball.
    void OnBallRelease() override;
    /// Whether his shield behaviour is in a dive.
    bool IsOnJump() const override;

    /// Whether the keeper stood inside the secure area after his last upkeep.
    bool CanWeSecureTheBall() const { return canWeSecureTheBall; }
    const GroundRect& SecureAreaRect() const { return secureAreaRect; }
    /// The secure area in front of `goalNet` (which way it faces decides its side).
    static GroundRect SecureArea(const GoalNet& goalNet);
    /// His guard-and-dive behaviour (the list is built first when it has not been); null without
    /// the class.
    Behaviours::GKShieldBehaviour* Shield();

    /// Game time before which ball touches are refused.
    float nextBallTouch = 0.0f;
    /// The dive's extra difficulty by the ball's height (m).
    Engine::KeyframeCurve ballHeightToImpactCurve;

private:
    void UpdateSecureArea(const GoalNet& goalNet);
    /// Eases the hand IK weight of the keeper's model toward `target`; nothing without one.
    void LerpHands(float target);

    bool canWeSecureTheBall = false;
    GroundRect secureAreaRect;
    std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> ownBehaviours_;
    std::vector<Behaviours::BaseBehaviour*> keeperList_;
    bool keeperListBuilt_ = false;
    Behaviours::GKShieldBehaviour* shield_ = nullptr;
};

} // namespace Halvex::MatchEngine::Players::Positions
