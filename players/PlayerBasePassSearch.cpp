// The pass-option search: candidate points per receiver from the tuned option rows, the
// line-of-pass test against the opponents, the scoring and the best target with its power.
//
// The candidate points are built in the player's fixed scratch slots; everything handed out is
// copied from them, so a later search never changes an earlier answer.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/StableSort.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/Tuning.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine::Players {

using Engine::Vector2;
using Engine::Vector3;

namespace {

const EngineOptions::EngineSettings& Settings() {
    return Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
}

/// A player attacks toward larger x unless his attack direction says otherwise.
bool AttacksTowardLargerX(const PlayerBase& player) {
    // A direction of exactly 0 counts as toward larger x, so every comparison built on this has a
    // defined side.
    return player.toGoalXDirection >= 0.0f;
}

// An empty list contains nothing, so an option without pass types ends up closed for both kinds in
// CanSeeTarget.
bool Lists(std::span<const PassType> passTypes, PassType passType) {
    return std::find(passTypes.begin(), passTypes.end(), passType) != passTypes.end();
}

/// The pitch of the loaded match; none (0 × 0, where no point fits) without a match.
Vector2 FieldSize() {
    const MatchManager* manager = MatchManager::Current();
    return manager != nullptr ? manager->SizeOfField() : Vector2(0.0f);
}

/// The players of the side that is not `player`'s; none without a match or a side.
std::span<PlayerBase* const> Opponents(const PlayerBase& player) {
    const MatchManager* manager = MatchManager::Current();
    if (manager == nullptr || player.team == nullptr) {
        return {};
    }
    // A side with id 0 faces GameTeam2, and a side with any other id faces GameTeam1.
    const GameTeam* other = player.team->TeamId != 0 ? manager->GameTeam1.Get() : manager->GameTeam2.Get();
    if (other == nullptr) {
        return {};
    }
    return other->GamePlayers();
}

} // namespace

// Extends the current movement in a straight line: at 6 m/s along a unit direction, a modifier of
// 0.5 puts the player 3 m ahead. A standing player stays where he is.
Vector3 PlayerBase::PredictPositionWithVelocityMod(float velocityMod) const {
    return Position() + Direction() * MoveSpeed() * velocityMod;
}

// The margin applies to all four edges and its border counts as inside. On a 100 by 60 pitch with
// margin 2, x may run from 2 to 98 and z from 2 to 58; the size's y is the pitch's extent along z.
bool PlayerBase::BoundCheck(float fieldBoundCheck, const Vector3& position, const Vector2& fieldSize) const {
    return position.z >= fieldBoundCheck && position.z <= fieldSize.y - fieldBoundCheck &&
           position.x >= fieldBoundCheck && position.x <= fieldSize.x - fieldBoundCheck;
}

// Progress up the pitch from the own goal line. On a pitch 100 long, x = 30 gives 30 for a player
// attacking toward larger x and 70 for one attacking the other way.
float PlayerBase::XPower(float sizeOfFieldX, const Vector3& position) const {
    return AttacksTowardLargerX(*this) ? position.x : sizeOfFieldX - position.x;
}

// The threshold is measured in the attacking direction, so it changes sign with the side. A
// negative one also accepts points slightly behind the player.
bool PlayerBase::IsFrontOfMe(const Vector3& target, float threshold) const {
    const float x = Position().x;
    return AttacksTowardLargerX(*this) ? target.x >= x + threshold : target.x <= x - threshold;
}

// Teammates level or ahead pass at any distance. One behind passes only if he is closer than the
// limit along x; the sideways distance does not matter.
bool PlayerBase::DoesItMakeSenseToFindThisTeammate(const PlayerBase& teammate) const {
    const float ahead = (teammate.Position().x - Position().x) * (AttacksTowardLargerX(*this) ? 1.0f : -1.0f);
    return ahead >= 0.0f || -ahead < Settings().PassingBackwardMaxDistance;
}

// Separates two kinds of "nothing": nullopt when the tuned options do not fit the scratch slots,
// and an empty list when no point was suitable.
std::optional<std::vector<PlayerBase::PassPosition>> PlayerBase::FindPassPositions(PlayerBase& targetPlayer) {
    std::vector<PassPosition> positions;
    if (!CollectPassPositions(targetPlayer, positions)) {
        return std::nullopt;
    }
    return positions;
}

// Appends to the given list without clearing it, so a caller that reuses a list has to empty it
// first. False means too many enabled options; true may still come with no point added.
bool PlayerBase::CollectPassPositions(PlayerBase& targetPlayer, std::vector<PassPosition>& positions) {
    const auto& settings = Settings();
    const float k = settings.CanSeePredictPositionVelocityMod;
    const Vector3 me = PredictPositionWithVelocityMod(k);
    const Vector3 receiver = targetPlayer.PredictPositionWithVelocityMod(k);
    const Vector3 run = targetPlayer.Direction();

    // The angle between the receiver's run and his line to the passer, scaled to 0..1 for the
    // curve: running straight at the passer gives 0, square to him 0.5 and straight away 1.
    const float angle = Engine::Angle(Position() - receiver, run);
    const float f = settings.PassingAngleCurve.Evaluate(std::abs(angle) / 180.0f);
    // How far to play the ball ahead of the receiver; it grows with his speed and the length of
    // the pass. At speed 6, f = 1, a base of 0.3 and 0.01 per metre over 20 m, the lead is 6 *
    // (0.3 + 0.2) = 3 m.
    const Vector3 lead = run * targetPlayer.MoveSpeed() * f *
                         (settings.PassingPlayerVelocityModifier +
                          Engine::Distance(me, receiver) * settings.PassingDistancePlayerVelocityModifier);

    // The list is a member to keep its memory between searches. It holds pointers into the
    // settings, so it is refilled on every call and must not be read outside it.
    std::vector<const EngineOptions::ThroughtPassOption*>& options = passOptions_;
    options.clear();
    for (const auto& option : settings.ThroughtPassOptions) {
        if (option.IsEnabled) {
            options.push_back(&option);
        }
    }
    // The last slot stays free: at most PASS_POINT_COUNT − 1 options are usable.
    if (options.size() >= passPoints.size()) {
        Engine::Log::Error(
            "Pass points has {0} on engine settings, but constantly has {1} length on PlayerBase script.",
            options.size(), passPoints.size());
        return false;
    }

    const Vector2 field = FieldSize();
    // Opposite signs mean that the receiver runs toward his own goal. A sideways run or a standing
    // player gives 0 and does not count as turning back.
    const bool turnsBack = run.x * targetPlayer.toGoalXDirection < 0.0f;
    for (std::size_t i = 0; i < options.size(); ++i) {
        ThroughtPassPoint& point = passPoints[i];
        point = ThroughtPassPoint(*options[i], receiver, lead, TargetGoalNet);
        if (point.OnlyWhenRunningForward && turnsBack) {
            continue;
        }
        if (!BoundCheck(settings.PassingFieldBoundCheck, point.Position, field)) {
            continue;
        }
        // The name, point and priority are copied out of the slot, but passTypes only views the
        // list behind the pointer, so that list must outlive the candidate.
        positions.push_back(PassPosition{
            point.OptionName, &targetPlayer, point.Position, point.Priority, point.EnableUserInput,
            point.PassTypes != nullptr ? std::span<const PassType>(*point.PassTypes) : std::span<const PassType>(),
            point.DebugColor});
    }
    return true;
}

// Tells whether a short and a long pass to the point are open, in that order. Both begin with what
// the option allows, and each opponent can only close them, so the order of the opponents does not
// change the result. All players are taken at their predicted positions.
std::pair<bool, bool> PlayerBase::CanSeeTarget(std::span<const PassType> passTypes,
                                               const PlayerBase& actualTarget, const Vector3& target,
                                               std::span<PlayerBase* const> colliders) const {
    const auto& settings = Settings();
    const float k = settings.CanSeePredictPositionVelocityMod;
    const Vector3 p = PredictPositionWithVelocityMod(k);
    const Vector3 a = actualTarget.PredictPositionWithVelocityMod(k);
    const Vector3 u = target - p;
    const Vector3 r = a - p;
    const float passLength = Engine::Magnitude(u);
    const float receiverToPoint = Engine::Distance(target, a);

    // The progress used for the curves is the receiver's, not the passer's, so the same opponent
    // can block more or less depending on where the receiver stands.
    const float q = actualTarget.PlayerFieldProgress;
    const float secureAngle = settings.CanSeeSecureAngleModifierByBallProgressCurve.Evaluate(q) *
                              settings.CanSeeSecureAngleBetweenPasserAndThread;
    const float addition = settings.CanSeeThreadDistanceAdditionByBallProgress.Evaluate(q);
    const float behindLimit = settings.CrossingBehindDistanceByFieldProgress.Evaluate(q);
    const float passerApprove =
        settings.PassingCrossBlockApproveDistanceToPasserByDistance.Evaluate(passLength);
    const float targetApprove =
        settings.PassingCrossBlockApproveDistanceToTargetByDistance.Evaluate(passLength);

    // The kinds the option allows and how far back a lofted ball may go do not depend on the
    // opponents, so they hold with no opponent at all.
    bool shortOpen = Lists(passTypes, PassType::ShortPass);
    // Positive when the point lies behind the passer. For an attack toward larger x from x = 50 to
    // x = 42, u.x is -8 and backward is 8, so the long pass needs a limit above 8.
    const float backward = AttacksTowardLargerX(*this) ? -u.x : u.x;
    bool longOpen = Lists(passTypes, PassType::LongPass) && backward < behindLimit;

    const float receiverAngle = std::abs(Engine::Angle(r, u));
    for (const PlayerBase* collider : colliders) {
        if (collider == nullptr) {
            continue;
        }
        // Nothing can open a pass again, so the remaining opponents need no test.
        if (!shortOpen && !longOpen) {
            break;
        }
        const Vector3 c = collider->PredictPositionWithVelocityMod(k);
        const float alpha = std::abs(Engine::Angle(u, c - p));
        const float toPasser = Engine::Distance(c, p) + addition;
        const float toPoint = Engine::Distance(c, target) + addition;
        const float angleMod = settings.CanSeeAngleModByDistanceCurve.Evaluate(toPasser);

        // A short pass closes in three cases: the opponent is nearer in angle to the pass line
        // than the receiver, stands within the secure cone before the point, or is closer to the
        // point than the receiver. With the receiver 10 degrees off the line, an opponent at 8
        // degrees closes it at any distance.
        if (receiverAngle > alpha || (toPasser < passLength && alpha < angleMod * secureAngle) ||
            toPoint < receiverToPoint) {
            shortOpen = false;
        }
        // A lofted ball can go over an opponent near the line. The receiver must be closer to the
        // point, and the opponent must be either wide of the line or far enough from both ends.
        // With a secure angle of 10, one at 25 degrees passes at once, while one at 15 needs both
        // distances.
        const bool leavesLongOpen =
            receiverToPoint < toPoint &&
            (alpha > 2.0f * secureAngle || (toPasser > passerApprove && toPoint > targetApprove));
        if (!leavesLongOpen) {
            longOpen = false;
        }
    }
    return {shortOpen, longOpen};
}

std::vector<PlayerBase::ScoredPassTarget>
PlayerBase::AvailablePassTargets(std::span<PlayerBase* const> possibleTeammates,
                                 const Vector3& targetGoalNetPosition) {
    (void)targetGoalNetPosition;
    // Fills a list of its own, so the caller's result is not touched by a later search, unlike the
    // passEntries_ that BestPassTarget reuses.
    std::vector<ScoredPassTarget> entries;
    CollectPassTargets(possibleTeammates, entries);
    return entries;
}

// Gathers candidate points, splits them by open pass kind, then scores and sorts them best first.
// The output is emptied at the start, so every early return leaves it empty. It overwrites the
// shared scratch lists and must not run twice at once on one player.
void PlayerBase::CollectPassTargets(std::span<PlayerBase* const> possibleTeammates,
                                    std::vector<ScoredPassTarget>& entries) {
    entries.clear();
    const auto& settings = Settings();
    const Vector3 me = Position();

    std::vector<PassPosition>& candidates = passCandidates_;
    candidates.clear();
    for (PlayerBase* teammate : possibleTeammates) {
        if (teammate == nullptr || !teammate->IsPhysicsEnabled() || teammate->IsInOffside ||
            (teammate->IsGK && teammate->IsOnJump())) {
            continue;
        }
        // CollectPassPositions appends, so without this the points of the previous teammate would
        // be counted again.
        passPositions_.clear();
        if (!CollectPassPositions(*teammate, passPositions_)) {
            continue;
        }
        for (const PassPosition& position : passPositions_) {
            if (Engine::Distance(position.position, me) > settings.MinimumPassDistance) {
                candidates.push_back(position);
            }
        }
    }
    if (candidates.empty()) {
        return;
    }

    const std::span<PlayerBase* const> blockers = Opponents(*this);
    std::vector<ScoredPassTarget>& shorts = passShorts_;
    std::vector<ScoredPassTarget>& longs = passLongs_;
    shorts.clear();
    longs.clear();
    // A candidate open for both kinds goes into both lists and competes as two separate entries.
    for (const PassPosition& candidate : candidates) {
        const auto [shortOpen, longOpen] =
            CanSeeTarget(candidate.passTypes, *candidate.receiver, candidate.position, blockers);
        if (shortOpen) {
            shorts.push_back({PassType::ShortPass, candidate.optionName, candidate.position,
                              candidate.priority, candidate.receiver, 0.0f});
        }
        if (longOpen) {
            longs.push_back({PassType::LongPass, candidate.optionName, candidate.position, candidate.priority,
                             candidate.receiver, 0.0f});
        }
    }

    const Vector2 field = FieldSize();
    const float ballProgress = team != nullptr ? team->BallProgress : 0.0f;
    entries.reserve(shorts.size() + longs.size());
    for (auto* list : {&shorts, &longs}) {
        for (ScoredPassTarget& entry : *list) {
            // Keepers are never offered a long ball; a short pass to them remains possible.
            if (entry.passType == PassType::LongPass && entry.receiver->IsGK) {
                continue;
            }
            const float fromMe = Engine::Distance(entry.position, me);
            // The point must be nearer to the receiver than to the passer. Written as a negated
            // "greater", the test also drops an entry whose distance is NaN, which would upset the
            // sort.
            if (!(fromMe > Engine::Distance(entry.position, entry.receiver->Position()))) {
                continue;
            }
            // A point behind the own goal line would give a negative base, and a fractional
            // power of it no number at all.
            const float x = std::max(XPower(field.x, entry.position), 0.0f);
            // The score adds progress up the pitch, distance from the pitch's middle line, pass
            // length and the option's own priority. On a pitch 60 wide, z = 10 lies 20 from the
            // middle and at ball progress 0.5 adds 10 times its weight. A player without a side
            // has progress 0 and loses that part.
            entry.score =
                (entry.passType == PassType::LongPass ? settings.PassingCrossPriority : 0.0f) +
                std::pow(x, settings.XPowerPow) +
                std::abs(field.y * 0.5f - entry.position.z) * ballProgress * settings.PassingMiddlePriority +
                fromMe * settings.PassingOptionDistanceToPriority +
                settings.PassingOptionPriorityPower * static_cast<float>(entry.priority);
            entries.push_back(std::move(entry));
        }
    }
    // Stable, so equal scores keep their order: short passes before long ones, then the order of
    // the teammates and their options. An unstable sort could change the choice between equal
    // targets.
    Engine::StableSort(
        entries.begin(), entries.end(),
        [](const ScoredPassTarget& a, const ScoredPassTarget& b) { return a.score > b.score; });
}

PlayerBase::PassTarget PlayerBase::BestPassTarget(std::span<PlayerBase* const> possibleTeammates,
                                                  const Vector3& targetGoalNetPosition) {
    (void)targetGoalNetPosition;
    CollectPassTargets(possibleTeammates, passEntries_);
    const std::vector<ScoredPassTarget>& entries = passEntries_;
    // The default target stands for "no pass found", so callers have to check for it before they
    // use a receiver.
    if (entries.empty()) {
        return {};
    }
    const auto& settings = Settings();
    const ScoredPassTarget& best = entries.front();
    const Vector3 me = Position();
    const Vector3 toPoint = best.position - me;
    // This curve takes the angle in degrees, not scaled to 0..1 as in CollectPassPositions. It
    // measures how far the point leads away from where the receiver stands now.
    const float angle = std::abs(Engine::Angle(best.receiver->Position() - me, toPoint));
    // The two curves multiply, so a 0 from either one gives a pass without power.
    const float power = settings.PassPowerByPassAngleCurve.Evaluate(angle) *
                        settings.PassPowerByAngledPassDistanceCurve.Evaluate(Engine::Magnitude(toPoint));
    return PassTarget(best.passType, best.optionName, best.position, best.receiver, power);
}

PlayerBase::PassTarget PlayerBase::FindPassTarget(std::span<PlayerBase* const> teammates,
                                                  const Vector3& targetGoalNetPosition, bool ignoreChecks) {
    // A separate scratch list, because the search below clears and refills the others while it
    // still reads this one.
    std::vector<PlayerBase*>& receivers = passReceivers_;
    receivers.clear();
    for (PlayerBase* teammate : teammates) {
        if (teammate == nullptr || teammate == this) {
            continue;
        }
        // ignoreChecks lifts only the limit on passing backward. Null entries and the player
        // himself stay excluded, and CollectPassTargets still applies its own filters.
        if (ignoreChecks || DoesItMakeSenseToFindThisTeammate(*teammate)) {
            receivers.push_back(teammate);
        }
    }
    return BestPassTarget(receivers, targetGoalNetPosition);
}

} // namespace Halvex::MatchEngine::Players
