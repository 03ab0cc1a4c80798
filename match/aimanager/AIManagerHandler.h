#pragma once
/// The computer coach of a side: once a second of game time it weighs possession, the two
/// teams' ratings and the score, and moves the side to the tactic preset that the mean of the
/// three asks for (0 ParkTheBus .. 5 Offensive). A change is stored in the side's match set-up
/// and announced with `TeamChangedTactic`.

#include "engine/core/Handle.h"
#include "match/aimanager/IManager.h"
#include "match/aimanager/IManagerBehaviour.h"
#include "match/tactics/TacticEnums.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace Halvex::MatchEngine {
class GameTeam;
}

namespace Halvex::MatchEngine::AIManager {

class AIManagerHandler;

/// The side's possession share: max(share %, 20) / 100, so 0.2 .. 1.
class ConsiderPossessioning final : public IManagerBehaviour {
public:
    explicit ConsiderPossessioning(const AIManagerHandler& handler) : handler_(handler) {}
    float GetOffensiveness() const override;

private:
    const AIManagerHandler& handler_;
};

/// (own team's Overall − opponent's Overall) / 100: a stronger side plays more openly.
class OverallCheck final : public IManagerBehaviour {
public:
    explicit OverallCheck(const AIManagerHandler& handler) : handler_(handler) {}
    float GetOffensiveness() const override;

private:
    const AIManagerHandler& handler_;
};

/// 1 − lead / max(|lead|, 9): 1 when level, 0 when nine or more ahead, 2 when nine or more behind.
class ScoreCheck final : public IManagerBehaviour {
public:
    explicit ScoreCheck(const AIManagerHandler& handler) : handler_(handler) {}
    float GetOffensiveness() const override;

private:
    const AIManagerHandler& handler_;
};

class AIManagerHandler final : public IManager {
public:
    /// Seconds of game time between two decisions.
    static constexpr float UPDATE_TIME_OFFSET = 1.0f;
    /// Below this possession share (percent) the side counts as having this much.
    static constexpr int MIN_POSSESSION_PERCENT = 20;
    /// The lead at which the score check saturates.
    static constexpr int SCORE_SATURATION = 9;

    /// `gameTeam` owns this coach (through its `computerCoachFactory`), so it outlives it;
    /// `opponent` may be null or go away, and then counts as a team of rating 0 with no goals.
    /// `homeOrAway` is true for the away side (TeamId 1).
    AIManagerHandler(bool homeOrAway, GameTeam& gameTeam, GameTeam* opponent);

    /// The decision, at most once per UPDATE_TIME_OFFSET of game time: the first call (and the
    /// first after a gap of a second or more) decides at once. A decision is skipped, keeping
    /// the timing, while the match has no statistics yet.
    void Run() override;

    /// The mean of the three checks, in their order (possession, ratings, score).
    float Offensiveness() const;
    /// The preset for an offensiveness: o × 6 rounded half to even, clamped to
    /// ParkTheBus .. Offensive (the checks can ask for −2 .. 8, and nothing can show or
    /// index a preset outside the six).
    static Tactics::TacticPresetTypes PresetFor(float offensiveness);

    // What the checks read ------------------------------------------------------------------------
    /// The side's possession share in whole percent from the match statistics; none while
    /// there are no statistics.
    std::optional<int> PossessionPercent() const;
    int OwnOverall() const;
    int OpponentOverall() const;
    int OwnGoals() const;
    int OpponentGoals() const;

    GameTeam& gameTeam;
    bool homeOrAway = false;
    /// ConsiderPossessioning, OverallCheck, ScoreCheck.
    std::array<std::unique_ptr<IManagerBehaviour>, 3> managerBehaviours;
    /// Game time from which the next decision may run.
    float nextChange = 0.0f;

    /// Where the possession share comes from: the side's team id in, the share in percent out,
    /// none while it is not known. Reads the match statistics unless replaced.
    std::function<std::optional<int>(int teamId)> possessionReader;

    GameTeam* Opponent() const { return opponent_.Get(); }

private:
    Engine::Ref<GameTeam> opponent_;
    bool loggedMissingStatistics_ = false;
};

/// The possession share of team `teamId` (0 or 1) in the match statistics; none while the
/// match has no statistics.
std::optional<int> MatchPossessionPercent(int teamId);

/// The coach of a computer side, as `GameTeam::computerCoachFactory` wants it:
/// `side.computerCoachFactory = AIManager::MakeComputerCoach;`.
std::unique_ptr<IManager> MakeComputerCoach(bool homeOrAway, GameTeam& side, GameTeam* opponent);

} // namespace Halvex::MatchEngine::AIManager
