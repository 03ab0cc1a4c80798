/*
 * Turns a player's formal spot into a target on the pitch. GetPosition spreads the spot by line,
 * then GetFieldPosition converts it to metres, shifts it along the pitch by the preset's slider,
 * pulls it toward the ball and the middle, and finally blends it with a marking point. The order
 * matters, because later steps read the x that earlier steps moved. The settings come from the
 * manager tactics, looked up by preset and then by behaviour.
 */
#include "match/tactics/TeamTactics.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/data/PositionRules.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "framework/fieldpositions/FieldPositionUtility.h"
#include "match/GoalNet.h"
#include "match/tactics/BehaviourPreset.h"
#include "players/PlayerBase.h"

#include <stdexcept>

namespace Halvex::MatchEngine::Tactics {

namespace {

using Data::Positions;

// Picks the widening factor by line. The two in-between positions take the mean of their
// neighbours: with defence 0.2 and midfield 0.6, a DMF gets 0.4. Positions not listed get 0.5.
float HorizontalDispersionOf(const TeamTactics& t, Positions basePosition) {
    switch (basePosition) {
    case Positions::RB:
    case Positions::LB:
    case Positions::CB:
        return t.defenseHorizontalDispersion;
    case Positions::DMF:
        return (t.defenseHorizontalDispersion + t.midfieldHorizontalDispersion) * 0.5f;
    case Positions::CM:
    case Positions::RMF:
    case Positions::LMF:
        return t.midfieldHorizontalDispersion;
    case Positions::AMF:
        return (t.midfieldHorizontalDispersion + t.attackHorizontalDispersion) * 0.5f;
    case Positions::LW:
    case Positions::RW:
    case Positions::ST:
        return t.attackHorizontalDispersion;
    default:
        return 0.5f;
    }
}

} // namespace

const BehaviourPreset& TeamTactics::GetTacticSettings(TacticPresetTypes tacticPresetType,
                                                      TeamBehaviour teamBehaviour) const {
    if (!managerTactics) {
        throw std::logic_error("[TeamTactics] " + Name() + " has no manager tactics");
    }
    // The two lookups fall back separately: ParameterCount lands on the first preset, and the
    // behaviour is still looked up by its own key inside it.
    return managerTactics->Presets.Find(tacticPresetType).behaviours.Find(teamBehaviour);
}

FieldPositions::FieldPosition
TeamTactics::GetPosition(const FieldPositions::FormalPositioning& formalPositioning,
                         Data::Positions position) const {
    FieldPositions::FieldPosition spot = formalPositioning.GetPosition(position);
    // The dispersion goes by the base position, while the full-back and wing additions below
    // compare the position itself.
    const float d = HorizontalDispersionOf(*this, Data::PositionRules::GetBasePosition(position));

    const float v = spot.VerticalPlacement;
    // Adds a share of the depth still left, so deep spots move further than advanced ones: with
    // dispersion 0.5, a depth of 0.2 becomes 0.6 and 0.8 becomes 0.9. The additions below are
    // shares of the same remainder, so the depth stays within 1 while dispersion plus addition is
    // at most 1.
    float vertical = v + (1.0f - v) * verticalDispersion;
    if (position == Positions::RB || position == Positions::LB) {
        vertical += (1.0f - v) * fullBacksPositioningAddition;
    } else if (position == Positions::RMF || position == Positions::LMF || position == Positions::LW ||
               position == Positions::RW) {
        vertical += (1.0f - v) * wingPositioningAddition;
    }

    const float h = spot.HorizontalPlacement;
    // Scales the distance from the long axis at 0.5: with d = 0.5, a width of 0.8 becomes 0.95. A
    // spot on the axis stays there, and the clamp stops wide spots at the touchline.
    spot.HorizontalPlacement = Engine::Clamp01(h + (h - 0.5f) * d);
    spot.VerticalPlacement = vertical;
    return spot;
}

Engine::Vector3 TeamTactics::GetFieldPosition(Data::Positions playerPosition,
                                              TacticPresetTypes tacticPresetType, TeamBehaviour teamBehaviour,
                                              float ballProgress, int fieldXLength, int fieldYLength,
                                              const Engine::Vector3& ballPosition,
                                              const Players::PlayerBase* markingTarget,
                                              const GoalNet& goalNet, bool debug) const {
    const FieldPositions::FormalPositioning* table = FieldPositions::FormalPositioning::Current();
    if (table == nullptr) {
        Engine::Log::ErrorOnce("TeamTactics.NoFormalPositioning",
                               "[TeamTactics] No FormalPositioning table: players follow the ball.");
        return ballPosition;
    }
    // The copy lives on this stack frame, and the pointer to it is used only during the call
    // below; a player who marks nobody passes null.
    TacticalMarkingTarget target;
    if (markingTarget != nullptr) {
        target.position = markingTarget->Position();
        target.playerFieldProgress = markingTarget->PlayerFieldProgress;
    }
    const TacticalGoal goal{goalNet.Position(), goalNet.Direction()};
    return GetFieldPosition(*table, playerPosition, tacticPresetType, teamBehaviour, ballProgress,
                            fieldXLength, fieldYLength, ballPosition,
                            markingTarget != nullptr ? &target : nullptr, goal, debug);
}

Engine::Vector3 TeamTactics::GetFieldPosition(const FieldPositions::FormalPositioning& formalPositioning,
                                              Data::Positions playerPosition,
                                              TacticPresetTypes tacticPresetType, TeamBehaviour teamBehaviour,
                                              float ballProgress, int fieldXLength, int fieldYLength,
                                              const Engine::Vector3& ballPosition,
                                              const TacticalMarkingTarget* markingTarget,
                                              const TacticalGoal& goal, bool debug) const {
    const BehaviourPreset& s = GetTacticSettings(tacticPresetType, teamBehaviour);
    // The length divides several terms below, so it must be above zero.
    const float X = static_cast<float>(fieldXLength);
    const float f = goal.direction.x >= 0.0f ? 1.0f : -1.0f;

    const FieldPositions::FieldPosition p = GetPosition(formalPositioning, playerPosition);
    const Engine::Vector3 P = FieldPositions::FieldPositionUtility::PositionToVector3(
        goal.direction, fieldXLength, fieldYLength, p);
    const float verticalPlacement = p.VerticalPlacement;

    // 0.5 is neutral: higher values push the spot toward the far goal line, lower ones pull it
    // back. The curve adds to the preset's base value as the ball advances, and the clamp keeps
    // the sum in 0..1.
    const float slider = Engine::Clamp01(s.DefenceAttackSlider +
                                         s.DefenceAttackSliderAddByBallProgress.Evaluate(ballProgress));

    // The halves are whole metres: the pitch's middle is taken on the integer grid.
    float x = P.x + s.VerticalSuppress * (static_cast<float>(fieldXLength / 2) - P.x);
    // Distance from the side's own goal line, whichever way it plays: at x = 30 on a 100 m pitch
    // it is 30 for f = 1 and 70 for f = -1.
    const float start = f > 0.0f ? x : X - x;
    const float end = X - start;
    if (debug) {
        Engine::Log::Info("Distance to start : {0}", start);
        Engine::Log::Info("Distance to end : {0}", end);
        Engine::Log::Info("Slider value  : {0}", slider);
    }

    float more = 0.0f;
    float add = 0.0f;
    float change = 0.0f;
    if (slider >= 0.5f) {
        // Players further forward take more of the push, from half of it at depth 0 to all of it
        // at depth 1. With depth 0.4, slider 0.75, 60 m to the end and a curve value of 1, more is
        // 0.7, add is 15 and the spot moves 10.5 m.
        more = verticalPlacement * 0.5f + 0.5f;
        add = (slider - 0.5f) * end * sliderPowerCurveByDistanceToTarget.Evaluate(1.0f - end / X);
        change = more * add * f;
    } else {
        // The weighting is mirrored for retreating: players nearer their own goal drop more. With
        // depth 0.4, slider 0.25, 40 m to the start and a curve value of 1, more is 0.8, add is 20
        // and the spot moves back 16 m.
        more = (1.0f - verticalPlacement) * 0.5f + 0.5f;
        add =
            ((0.5f - slider) * 2.0f) * start * sliderPowerCurveByDistanceToTarget.Evaluate(1.0f - start / X);
        change = -more * add * f;
    }
    x += change;
    if (debug) {
        Engine::Log::Info("More : {0}", more);
        Engine::Log::Info("Add: {0}", add);
        Engine::Log::Info("Result: {0}", change);
    }

    // The two pulls toward the ball compound on x: a share of 0.5 here and t = 0.5 below leave a
    // quarter of the gap. Only the second pull also moves y and z.
    x = x + (ballPosition.x - x) * Engine::Clamp01(s.StayCloseToBallVertically);
    const float t = s.PlayCloseToBallByBallProgressCurve.Evaluate(ballProgress);
    x = x + (ballPosition.x - x) * t;
    const float y = P.y + (ballPosition.y - P.y) * t;

    // Share of the pitch still ahead of the spot, read from the moved x, so it has to follow the
    // steps above.
    const float q = (f > 0.0f ? X - x : x) / X;

    // Signed distance from the formal spot to the middle of the pitch's width. It is not
    // recomputed after z moves, so the last narrowing is still measured from the formal spot. With
    // P.z = 10 and a width of 68, g is 24, and a HorizontalSuppress of 0.5 gives z = 22.
    const float g = static_cast<float>(fieldYLength / 2) - P.z;
    float z = P.z + s.HorizontalSuppress * g;
    z = z + (ballPosition.z - z) * t;
    z += g * s.HorizontalSupressGoingForwardCurve.Evaluate(1.0f - q) * s.HorizontalSupressWhenGoingForward +
         g * s.HorizontalSupressGoingDefenseCurve.Evaluate(q) * s.HorizontalSupressWhenGoingDefense;

    const Engine::Vector3 spot(x, y, z);
    if (markingTarget == nullptr) {
        return spot;
    }

    const float remaining = 1.0f - markingTarget->playerFieldProgress;
    const float k = MarkingDistanceByPlayerFieldProgress.Evaluate(remaining);
    const Engine::Vector3 toGoal = Engine::Normalized(goal.middlePoint - markingTarget->position);
    // k metres from the opponent on the line to the goal: for an opponent at x = 30, a goal at x =
    // 0 level with him and k = 3, the point is at x = 27.
    const Engine::Vector3 markingPoint = markingTarget->position + k * toGoal;
    // This curve is read at the opponent's remaining way to the goal. The clamp keeps the result
    // between the tactical spot (0) and the marking point (1).
    const float r = Engine::Clamp01(s.MarkOpponentByBallProgress.Evaluate(remaining));
    const Engine::Vector3 result = spot + (markingPoint - spot) * r;
    if (debug) {
        Engine::Log::Info("Marking result : {0}", result);
    }
    return result;
}

bool TeamTactics::RollPassAndRunChance(float ballProgress) const {
    return RollPassAndRunChance(ballProgress, Engine::Random::Range(0, 100));
}

bool TeamTactics::RollPassAndRunChance(float ballProgress, int roll) const {
    const float chance =
        passAndRunChanceModifierByBallProgress.Evaluate(ballProgress) * static_cast<float>(passAndRunChance);
    return chance < static_cast<float>(roll);
}

void TeamTactics::Describe(Engine::AssetFields& f) {
    DataAsset::Describe(f);
    f.Field("managerTactics", managerTactics);
    // Only a read is checked, and an error already recorded is not followed by this one. The
    // remaining fields are still described after the failure.
    if (f.IsReading() && !f.Failed() && !managerTactics) {
        f.Fail(R"(expected {"$ref": "<ManagerTactics path>"}: tactics need their presets)", "managerTactics");
    }
    f.Field("sliderPowerCurveByDistanceToTarget", sliderPowerCurveByDistanceToTarget);
    f.Field("verticalDispersion", verticalDispersion);
    f.Field("defenseHorizontalDispersion", defenseHorizontalDispersion);
    f.Field("midfieldHorizontalDispersion", midfieldHorizontalDispersion);
    f.Field("attackHorizontalDispersion", attackHorizontalDispersion);
    f.Field("fullBacksPositioningAddition", fullBacksPositioningAddition);
    f.Field("MarkingDistanceByPlayerFieldProgress", MarkingDistanceByPlayerFieldProgress);
    f.Field("wingPositioningAddition", wingPositioningAddition);
    f.Field("passAndRunChance", passAndRunChance);
    f.Field("passAndRunChanceModifierByBallProgress", passAndRunChanceModifierByBallProgress);
    f.Field("JoinAttackPowerByFieldProgressCurve", JoinAttackPowerByFieldProgressCurve);
}

} // namespace Halvex::MatchEngine::Tactics
