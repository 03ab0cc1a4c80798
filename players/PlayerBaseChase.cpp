#include "engine/core/InlineVector.h"
#include "engine/core/Math.h"
#include "engine/core/StableSort.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/MatchPlayer.h"
#include "match/Tuning.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <cmath>
#include <limits>
#include <numbers>

namespace Halvex::MatchEngine::Players {

using Engine::Vector3;

namespace {

const Vector3 UP{0.0f, 1.0f, 0.0f};

const EngineOptions::EngineSettings& Settings() {
    return Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
}

/// `v` turned by `degrees` about the vertical axis, clockwise seen from above.
Vector3 TurnAboutVertical(const Vector3& v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vector3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

/// The product a reach time divides by: none (0) without a card.
float PaceOf(const PlayerBase& player) {
    return player.matchPlayer ? player.matchPlayer->GetAcceleration() * player.matchPlayer->GetTopSpeed() : 0.0f;
}

/// Seconds a player of `pace` needs for `distance`: a card without acceleration or top speed (or
/// no card) never arrives, so it sorts after everyone instead of turning the order into NaN.
float ReachTime(float pace, float distance) {
    if (!(pace > 0.0f) || !std::isfinite(distance)) {
        return std::numeric_limits<float>::infinity();
    }
    return distance / pace;
}

/// The scale of a source's lead by his progress up the pitch.
float LeadScale(const PlayerBase& source) {
    return Settings().Angle_PlayerProgress.Evaluate(source.PlayerFieldProgress);
}

/// PlayerBase::AngleDifferenceMod with the source's scale already read.
float LeadOf(float angle, float leadScale) {
    const auto& settings = Settings();
    return std::pow(std::max(angle, 0.0f), settings.Angle_Power) * settings.Angle_Multi * leadScale;
}

/// What the lead toward a runner takes from him alone: read once when many sources are
/// weighed against the same runner (an election over a side).
struct Runner {
    Runner(const Vector3& at, const Vector3& velocity)
        : at(at), velocity(velocity), speed(Engine::Magnitude(velocity)), heading(Engine::Normalized(velocity)) {}
    explicit Runner(const PlayerBase& player) : Runner(player.Position(), player.Direction() * player.MoveSpeed()) {}

    Vector3 at;
    Vector3 velocity;
    float speed;
    Vector3 heading;
};

/// PlayerBase::AngleBetweenPlayer for a source at `source`, with the runner's speed |v| known.
float RawLead(const Vector3& source, const Vector3& at, const Vector3& velocity, float speed) {
    const Vector3 toSource = source - at;
    const float angle = Engine::Angle(toSource, velocity);
    return std::pow(Engine::Magnitude(toSource), Settings().Angle_Distance_Power) * speed * angle;
}

/// PlayerBase::Predicter for a source at `source` with his lead scale, and a runner read
/// beforehand.
Vector3 MeetingPoint(const Vector3& source, float leadScale, const Runner& runner) {
    if (runner.speed <= Engine::NORMALIZE_EPSILON) {
        return runner.at;
    }
    const float lead = LeadOf(RawLead(source, runner.at, runner.velocity, runner.speed), leadScale);
    return runner.at + runner.heading * lead;
}

} // namespace

Vector3 PlayerBase::Predicter(const PlayerBase& source, const PlayerBase& targetPlayer) {
    return Predicter(source, targetPlayer.Position(), targetPlayer.Direction() * targetPlayer.MoveSpeed());
}

Vector3 PlayerBase::Predicter(const PlayerBase& source, const Vector3& target,
                              const Vector3& targetVelocity) {
    return MeetingPoint(source.Position(), LeadScale(source), Runner(target, targetVelocity));
}

float PlayerBase::AngleBetweenPlayer(const PlayerBase& source, const Vector3& targetPosition,
                                     const Vector3& targetVelocity) {
    return RawLead(source.Position(), targetPosition, targetVelocity, Engine::Magnitude(targetVelocity));
}

float PlayerBase::AngleDifferenceMod(float angle, const PlayerBase& source) {
    return LeadOf(angle, LeadScale(source));
}

std::vector<PlayerBase*> PlayerBase::BestOptionsToTargetPlayer(const PlayerBase& target,
                                                               std::span<PlayerBase* const> players,
                                                               float ballProgress, int howManyPlayersToPick,
                                                               bool considerOffside) {
    std::vector<PlayerBase*> picked;
    BestOptionsToTargetPlayer(target, players, ballProgress, howManyPlayersToPick, considerOffside, picked);
    return picked;
}

void PlayerBase::BestOptionsToTargetPlayer(const PlayerBase& target, std::span<PlayerBase* const> players,
                                           float ballProgress, int howManyPlayersToPick, bool considerOffside,
                                           std::vector<PlayerBase*>& picked) {
    Chasers(players, considerOffside).BestTo(target, ballProgress, howManyPlayersToPick, picked);
}

PlayerBase::Chasers::Chasers(std::span<PlayerBase* const> players, bool considerOffside) {
    for (PlayerBase* player : players) {
        if (player == nullptr || !player->IsPhysicsEnabled() || (considerOffside && player->CaughtInOffside)) {
            continue;
        }
        kept_.push_back(player);
        entries_.push_back({player->Position(), LeadScale(*player), PaceOf(*player), player->IsGK});
    }
}

void PlayerBase::Chasers::BestTo(const PlayerBase& target, float ballProgress, int howManyPlayersToPick,
                                 std::vector<PlayerBase*>& picked) const {
    picked.clear();
    const auto& settings = Settings();
    const float maxDistance =
        settings.BestOptionToTargetMaxDistanceByBallProgressCurve.Evaluate(ballProgress);

    struct Option {
        PlayerBase* player;
        float reachTime;
    };
    Engine::InlineVector<Option, 2 * Data::TeamFormation::PLAYER_COUNT> options; // markers are chosen every tick
    // The target stands where he stands for every candidate: his place and run are read once.
    const Runner runner(target);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        float distance = Engine::Distance(e.at, MeetingPoint(e.at, e.leadScale, runner));
        if (e.isGK) {
            distance += settings.BestOptionToTargetGKAddition;
        }
        if (distance < maxDistance) {
            options.push_back({kept_[i], ReachTime(e.pace, distance)});
        }
    }
    Engine::StableSort(options.begin(), options.end(),
                       [](const Option& a, const Option& b) { return a.reachTime < b.reachTime; });

    const std::size_t count =
        std::min(options.size(), static_cast<std::size_t>(std::max(howManyPlayersToPick, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        picked.push_back(options[i].player);
    }
}

std::pair<bool, float> PlayerBase::CanChaseMe(const PlayerBase& player, float carefulness) const {
    const Vector3 me = Position();
    const Vector3 toMarker = player.Position() - me;
    const Vector3 n = Engine::Normalized(toMarker);
    const float runningAtHim = Engine::Dot(Direction(), n);
    const float heGuardsTheGoal = Engine::Dot(Engine::Normalized(TargetGoalNet - me), n);
    const float t = Engine::Magnitude(toMarker) * 0.3f * (2.5f - runningAtHim - 0.25f * heGuardsTheGoal) /
                    (player.TargetMoveSpeed() * 0.04f + 1.0f);
    return {t < carefulness, t};
}

bool PlayerBase::CanMyMarkersChaseMe(float carefulness) {
    chaserTarget = nullptr;
    bool caught = false;
    float soonest = std::numeric_limits<float>::infinity();
    Markers.ForEachMember([&](PlayerBase* marker) {
        if (marker == nullptr || !marker->IsPhysicsEnabled()) {
            return;
        }
        const auto [catches, t] = CanChaseMe(*marker, carefulness);
        caught = caught || catches;
        if (chaserTarget == nullptr || t < soonest) {
            chaserTarget = marker;
            soonest = t;
        }
    });
    return caught;
}

void PlayerBase::AvoidMarkers(std::span<PlayerBase* const> targets, Vector3& targetPosition,
                              float avoidanceDistance) {
    if (!avoidanceCurve_) {
        avoidanceCurve_ = Settings().AvoidanceCurve;
    }
    // No range to weigh by: nobody is near enough to push.
    if (!(avoidanceDistance > 0.0f)) {
        return;
    }
    const Vector3 me = Position();
    const Vector3 toTarget = targetPosition - me;

    Vector3 pull{0.0f};
    bool anyone = false;
    // Most of the list stands beyond the range, where the curve is read at 0: that weight is
    // read once, and when it is nothing such a player is passed over without asking more.
    std::optional<float> atEdge;
    for (PlayerBase* other : targets) {
        if (other == nullptr || other->IsGK) {
            continue;
        }
        const Vector3 away = me - other->Position();
        const float r = Engine::Magnitude(away);
        const float share = std::max((avoidanceDistance - r) / avoidanceDistance, 0.0f);
        const bool beyond = std::bit_cast<std::uint32_t>(share) == 0u;
        if (beyond && !atEdge) {
            atEdge = avoidanceCurve_->Evaluate(0.0f);
        }
        if ((beyond && !(*atEdge > 0.0f)) || !other->IsPhysicsEnabled()) {
            continue;
        }
        const float w = beyond ? *atEdge : avoidanceCurve_->Evaluate(share);
        if (w > 0.0f) {
            pull += Engine::Normalized(away) * w;
            anyone = true;
        }
    }
    if (!anyone) {
        return;
    }
    const float theta =
        std::clamp(Engine::SignedAngle(toTarget, pull, UP), AVOIDANCE_MIN_ANGLE, AVOIDANCE_MAX_ANGLE);
    targetPosition = me + TurnAboutVertical(Engine::Normalized(toTarget), theta) * AVOIDANCE_STEP;
}

} // namespace Halvex::MatchEngine::Players
