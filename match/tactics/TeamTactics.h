#pragma once
/// A formation's tactics: how its formal spots are spread over the pitch, and the coach's
/// presets that move the whole shape by team behaviour, ball progress and the ball itself.
///
/// Coordinates are the pitch's: x along the length (0 .. fieldXLength), y up, z across
/// (0 .. fieldYLength). A side's goal faces +x when it stands at x = 0.

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"
#include "framework/data/Positions.h"
#include "framework/fieldpositions/FieldPosition.h"
#include "match/tactics/ManagerTactics.h"
#include "match/tactics/TacticEnums.h"

#include <memory>

namespace Halvex::MatchEngine {
class GoalNet;
namespace Players {
class PlayerBase;
}
namespace FieldPositions {
class FormalPositioning;
}
} // namespace Halvex::MatchEngine

namespace Halvex::MatchEngine::Tactics {

struct BehaviourPreset;

/// What the tactical spot needs of the opponent a player marks.
struct TacticalMarkingTarget {
    Engine::Vector3 position{0.0f};
    /// The opponent's own progress: 0 at his goal line, 1 at ours.
    float playerFieldProgress = 0.0f;
};

/// The side's goal as the tactical spot sees it.
struct TacticalGoal {
    /// The middle of the goal mouth on the goal line.
    Engine::Vector3 middlePoint{0.0f};
    /// The way the goal faces; only the sign of x is read (0 counts as +).
    Engine::Vector3 direction{1.0f, 0.0f, 0.0f};
};

class TeamTactics : public Engine::DataAsset {
public:
    /// The coach's presets; a loaded asset always has them (the load fails without).
    std::shared_ptr<ManagerTactics> managerTactics;
    /// By how far the spot still has to go (1 − distance / pitch length): the power of the
    /// defence/attack slider's shift.
    Engine::KeyframeCurve sliderPowerCurveByDistanceToTarget;
    /// Share of the way toward the far goal line added to every formal depth.
    float verticalDispersion = 0.5f;
    /// Widening (+) or narrowing (−) of each line's formal spots around the long axis.
    float defenseHorizontalDispersion = 0.5f;
    float midfieldHorizontalDispersion = 0.5f;
    float attackHorizontalDispersion = 0.5f;
    /// Extra depth share for the full backs (RB, LB).
    float fullBacksPositioningAddition = 0.0f;
    /// By how far the marked opponent still is from our goal (1 − his field progress): metres
    /// between him and his marker, goal side.
    Engine::KeyframeCurve MarkingDistanceByPlayerFieldProgress;
    /// Extra depth share for the wide players (RMF, LMF, LW, RW).
    float wingPositioningAddition = 0.0f;
    /// Percent; see RollPassAndRunChance.
    int passAndRunChance = 20;
    Engine::KeyframeCurve passAndRunChanceModifierByBallProgress;
    /// By the player's field progress: how strongly the join-the-attack run goes forward.
    Engine::KeyframeCurve JoinAttackPowerByFieldProgressCurve;

    /// `managerTactics.Presets[preset].behaviours[behaviour]`: a missing key plays its table's
    /// first entry. The reference lives as long as this asset. Throws std::logic_error when
    /// the asset has no presets (a record made in code without them).
    const BehaviourPreset& GetTacticSettings(TacticPresetTypes tacticPresetType,
                                             TeamBehaviour teamBehaviour) const;

    /// The formal spot of `position` in `formalPositioning`, spread by this formation's
    /// dispersions (depth pushed toward the far end, width widened or narrowed by line). Throws
    /// std::out_of_range when the table has no row for the position.
    FieldPositions::FieldPosition GetPosition(const FieldPositions::FormalPositioning& formalPositioning,
                                              Data::Positions position) const;

    /// The tactical target of a player on the pitch: his spread formal spot, moved by the
    /// preset of (`tacticPresetType`, `teamBehaviour`) up or back, toward the ball and the
    /// pitch's middle, and onto his marking point when he marks someone. The spot uses the
    /// singleton FormalPositioning table; without one the answer is the ball position (with an
    /// error). `debug` logs the intermediate values.
    Engine::Vector3 GetFieldPosition(Data::Positions playerPosition, TacticPresetTypes tacticPresetType,
                                     TeamBehaviour teamBehaviour, float ballProgress, int fieldXLength,
                                     int fieldYLength, const Engine::Vector3& ballPosition,
                                     const Players::PlayerBase* markingTarget, const GoalNet& goalNet,
                                     bool debug) const;

    /// The same with the table, the goal and the marked opponent given as plain values.
    Engine::Vector3 GetFieldPosition(const FieldPositions::FormalPositioning& formalPositioning,
                                     Data::Positions playerPosition, TacticPresetTypes tacticPresetType,
                                     TeamBehaviour teamBehaviour, float ballProgress, int fieldXLength,
                                     int fieldYLength, const Engine::Vector3& ballPosition,
                                     const TacticalMarkingTarget* markingTarget, const TacticalGoal& goal,
                                     bool debug) const;

    /// Whether the passer follows his pass with a run: true when modifier(ballProgress) ×
    /// passAndRunChance is below a random integer 0..99 (one draw of the game's random source).
    bool RollPassAndRunChance(float ballProgress) const;
    /// The same for a given roll (0..99).
    bool RollPassAndRunChance(float ballProgress, int roll) const;

    void Describe(Engine::AssetFields& f) override;
};

} // namespace Halvex::MatchEngine::Tactics
