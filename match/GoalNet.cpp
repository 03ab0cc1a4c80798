/*
 * Tells where a goal stands and which way it faces, and turns a shot into an aim and a launch
 * velocity. The aim is a partly random pick that favours goal points that are open, low and close
 * to the middle of the pitch width. The velocity then starts from one point, bends the direction
 * by the shooter's skill and scales it through tuned curves.
 */
#include "match/GoalNet.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/engineoptions/EngineSettings.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/Tuning.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace Halvex::MatchEngine {

using Engine::Vector3;

Vector3 GoalNet::Position() const {
    if (Engine::Object* p = middlePoint.Get()) {
        return p->GetTransform().Position();
    }
    return GetTransform().Position();
}

Vector3 GoalNet::Direction() const {
    if (Engine::Object* p = middlePoint.Get()) {
        return p->GetTransform().Forward();
    }
    return GetTransform().Forward();
}

std::pair<Engine::Ref<Engine::Object>, float>
GoalNet::GetShootingVector(const Players::PlayerBase& playerBase,
                           std::span<Players::PlayerBase* const> colliders) const {
    const MatchManager* manager = MatchManager::Current();
    // Without a manager the middle falls to z = 0. With a fieldEndY of 68 it is 34, and a point at
    // z = 36 pays 2.
    const float halfWidth = manager != nullptr ? static_cast<float>(manager->fieldEndY) * 0.5f : 0.0f;
    const Vector3 shooter = playerBase.Position();

    Engine::Ref<Engine::Object> best;
    float bestCost = 0.0f;
    float bestClearance = 0.0f;
    for (const Engine::Ref<Engine::Object>& pointRef : goalPoints) {
        const Engine::Object* point = pointRef.Get();
        if (point == nullptr) {
            continue;
        }
        const Vector3 p = point->GetTransform().Position();
        const Vector3 toPoint = p - shooter;
        float clearance = 0.0f;
        bool any = false;
        for (const Players::PlayerBase* collider : colliders) {
            if (collider == nullptr) {
                continue;
            }
            const float angle =
                std::min(Engine::Angle(collider->Position() - shooter, toPoint), MAX_CLEARANCE_ANGLE);
            // The first collider must set the value, since a minimum taken against the starting 0
            // would stay 0.
            clearance = any ? std::min(clearance, angle) : angle;
            any = true;
        }
        const float r1 = Engine::Random::Range(0.0f, p.y);
        const int r2 = Engine::Random::Range(-5, 5);
        // A clearance of 45 adds 0 and one of 15 adds 15. Without colliders each point adds the
        // same 22.5, so openness then has no say in the choice.
        const float cost = (MAX_CLEARANCE_ANGLE - clearance) * 0.5f + r1 + std::fabs(p.z - halfWidth) +
                           static_cast<float>(r2);
        if (!best || cost < bestCost) {
            best = pointRef;
            bestCost = cost;
            bestClearance = clearance;
        }
    }
    if (!best) {
        return {Engine::Ref<Engine::Object>(), 0.0f};
    }
    return {best, bestClearance};
}

Vector3 GoalNet::GetShootingVectorFromPoint(const Players::PlayerBase& playerBase,
                                            const Engine::Object& point) const {
    const auto& settings = Tuning::CurrentOrDefaults<EngineOptions::EngineSettings>();
    const Vector3 shooter = playerBase.Position();
    const Vector3 d = point.GetTransform().Position() - shooter;
    const float distance = Engine::Magnitude(d);
    const MatchPlayer* card = playerBase.matchPlayer.get();
    const float skill = card != nullptr ? card->GetShooting() : 0.0f;

    // No cap on the error angle: the shot's error grows with the aimed vector's length.
    const Vector3 e = Balls::Ball::ApplyDirectionError(d, skill, -1.0f);
    const float c = Engine::Clamp01(settings.ShootErrorRemoveByDistance.Evaluate(distance));
    // A c of 1 gives back the true direction d, and 0 keeps the whole error. Normalizing drops the
    // length, so distance acts on the speed only through the curve and the lift below.
    const Vector3 n = Engine::Normalized(e + (d - e) * c);
    const float m = settings.ShootingForwardAxisMultiplier;
    // With m at 0.2, x and z become 1.2 times as long while y stays, which flattens the shot.
    // Skill 80 reads its curve at 0.8.
    Vector3 r = Vector3(n.x * (1.0f + m), n.y, n.z * (1.0f + m)) *
                settings.ShootPowerByDistanceCurve.Evaluate(distance) *
                settings.ShootPowerBySkillCurve.Evaluate(skill / 100.0f);
    Engine::Log::Info("[Shootpoint found] {0}", r);
    r += Vector3(0.0f, 1.0f, 0.0f) * (distance * settings.ShootingUpAxisDistanceMultiplier);
    Engine::Log::Info("[Shooting point y fixed] {0}", r);
    return Vector3(r.x, std::max(r.y, 1.0f), r.z);
}

} // namespace Halvex::MatchEngine
