#pragma once
/// The elected chase of a loose ball. A side sends as many players after a loose ball as its
/// tactic preset asks for at its ball progress; the players nearest the ball (by the way the
/// ball has to travel to the meeting point plus the way the player has to run to it) are the
/// chasers. The election, the spacing test and the chase distance are shared with the
/// behaviours derived from this one (the keeper's shield, the clearances, the marking runs),
/// and every behaviour derived from it counts as a chaser for the other side while it acts.

#include "engine/core/InlineVector.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/data/TeamFormation.h"
#include "match/balls/Ball.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/behaviours/chasing/IBallChasing.h"

#include <optional>
#include <utility>
#include <vector>

namespace Halvex::MatchEngine::Players::Behaviours {

class BallChasingBehaviour : public BaseBehaviour, public IBallChasing {
public:
    /// Metres between two chasers of a side before the spacing test lets both run (less the
    /// ball-progress curve below).
    static constexpr float MAX_CHASERS_DISTANCE_TOEACHOTHER = 10.0f;
    /// Above this ball height (m) the chaser keeps facing the ball instead of his run.
    static constexpr float FOCUS_TO_BALL_AFTER_HEIGHT = 3.0f;
    /// A chase is cautious only for a ball lower than this (m) ...
    static constexpr float MAX_BALL_HEIGHT_FOR_CAUTION = 0.3f;
    /// ... and a chaser in the own half (field progress below this).
    static constexpr float MAX_PROGRESS_FOR_CAUTION = 0.5f;
    /// The k-th nearest candidate (k ≥ 2) stays in the election while his chase distance is
    /// at most k times this (m).
    static constexpr float LIMIT_CHASERS_BY_DISTANCE = 10.0f;

    enum class BallChasingResult : int {
        None = 0,
        /// Never elected; chased like a cautious chase at normal speed.
        SecondaryChaser = 1,
        ChaserTrue = 2,
        ChaserTrueButCaution = 3,
    };
    /// The election's verdict and the chaser's lead (m) over the nearest rival chaser.
    using ChasingAct = std::pair<BallChasingResult, float>;

    /// Metres taken off the chasers' spacing by the side's ball progress: (0, 7), (0.25, 3),
    /// (0.5, 1), (1, 0).
    static const Engine::KeyframeCurve& DISTANCE_TO_EACHOTHER_SUBTRACT_BY_BALLPROGRESS();
    /// Share of the way toward the own goal a cautious chaser stays back, by his field
    /// progress: (0, 0.05), (0.4, 0.09), (0.6, 0.06), (1, 0.03).
    static const Engine::KeyframeCurve& CAUTION_CURVE_FIELD_PROGRESS();

    BallChasingBehaviour() = default;

    /// Runs for the reach point while the ball is loose, the side plays normally (defends,
    /// attacks or chases), the player is not caught offside and elected, no nearer chaser of
    /// his side is close by and the ball is not running out of reach over a line.
    bool Behave(bool isAlreadyActive) override;
    const BallChasingBehaviour* AsChase() const final { return this; }

    /// The election: whether this player is one of his side's chasers, cautiously or not, and
    /// his lead over the other side's chasers. Sets `ChasingDistance` (−1 when not elected).
    /// Needs the tick's context (`SetBehaviour`).
    ChasingAct AmITheChaser();
    /// False when a teammate who is already chasing has a shorter chase distance and stands
    /// nearer this player than the chasers' spacing at the side's ball progress.
    bool EnvironmentCheckForChasing() const;

    /// The way `ball` has to travel to `target`'s meeting point with it plus the way `target`
    /// has to run there, plus the settings' addition by his distance to the ball (and the
    /// keeper's addition for a keeper), in metres.
    static float BallChasingDistance(const PlayerBase& target, const Balls::Ball& ball);
    /// The same for the match ball; infinite while there is none.
    static float BallChasingDistance(const PlayerBase& target);

    float ChasingDistance() const override { return chasingDistance_; }
    void SetChasingDistance(float distance) { chasingDistance_ = distance; }
    PlayerBase* ActivePlayer() const override { return Player(); }

    /// The verdict of the last election this behaviour ran.
    const ChasingAct& LastChasingAct() const { return chasingAct; }

protected:
    /// Moves to the ball's reach point for `act` (cautious results stay back toward the own
    /// goal) and keeps facing a high ball.
    void ChaseTheBall(const ChasingAct& act);
    /// The lead AmITheChaser gives (its second half), holding the election (and keeping its
    /// verdict in `chasingAct` and `ChasingDistance`) only when a lead is possible: with no rival
    /// chaser, or with the nearest no farther than this player's chase distance could be, the
    /// lead is 0 whoever is elected, and nothing is changed.
    float LeadOverRivals();

    ChasingAct chasingAct{BallChasingResult::None, 0.0f};

private:
    struct Candidate {
        PlayerBase* player;
        float distance;
    };
    /// An election's word on this player: elected, with his chase distance (−1 when not).
    struct Verdict {
        bool chaser = false;
        float distance = -1.0f;
    };
    /// Every candidate's distance, sorted and cut as the election is defined.
    Verdict WholeElection(const PlayerBase& me, const Balls::Ball::Prediction& prediction, int count);
    /// The same verdict from the candidates that come before `me` only, stopping once they fill
    /// the election; none when it cannot tell (a distance that does not compare, `me` listed
    /// twice).
    std::optional<Verdict> VerdictFromThoseAhead(const PlayerBase& me, const Balls::Ball::Prediction& prediction,
                                                 int count);

    float chasingDistance_ = -1.0f;
    /// The election's working list, kept so that the election (every player, every frame)
    /// does not allocate.
    std::vector<Candidate> candidates_ = Engine::Reserved<Candidate>(Data::TeamFormation::PLAYER_COUNT);
};

} // namespace Halvex::MatchEngine::Players::Behaviours
