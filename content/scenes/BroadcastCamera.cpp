/*
 * Turns the ball's position into the places of two markers, one that the camera rig follows and
 * one that it looks at. Set creates the markers, hands them to the rig and cuts to the ball; after
 * that each late update moves them through Place. A large jump of the ball goes on to Cut, which
 * also drives the rig to its end pose.
 */
#include "content/scenes/BroadcastCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/FollowCameraRig.h"

#include <algorithm>

namespace Halvex::Content {

namespace {
/// The aim stays this far (m) inside the goal lines, so a goal is framed, not the stand behind.
constexpr float AIM_INSET = 3.0f;
/// The aim rises with a lofted ball by this share of its height, up to AIM_TOP (m).
constexpr float AIM_RISE = 0.3f;
constexpr float AIM_TOP = 2.0f;
/// A step long enough to finish any easing of the rig.
constexpr float CUT_SECONDS = 1.0e4f;
} // namespace

void BroadcastCamera::Set(Engine::Object& ball, Engine::FollowCameraRig& rig, const BroadcastCameraDesc& desc,
                          Engine::Object* markerParent) {
    desc_ = desc;
    ball_ = Engine::Ref<Engine::Object>(&ball);
    rig_ = Engine::Ref<Engine::FollowCameraRig>(&rig);
    Engine::Object& rail = Engine::Object::Create("BroadcastRail", markerParent);
    Engine::Object& aim = Engine::Object::Create("BroadcastAim", markerParent);
    rail_ = Engine::Ref<Engine::Object>(&rail);
    aim_ = Engine::Ref<Engine::Object>(&aim);
    rig.SetFollowTarget(&rail);
    rig.SetLookAtTarget(&aim);
    Cut();
}

// On the default 100 by 60 pitch, a ball at (5, 0, 60) gives x = 20, held there by the inset, and
// z = 30 + 30 * 0.15 = 34.5.
Engine::Vector3 BroadcastCamera::RailPoint(const Engine::Vector3& ball) const {
    const float inset = desc_.pitchLength * desc_.railInset;
    const float halfWidth = desc_.pitchWidth * 0.5f;
    const float across = Engine::Clamp(ball.z, 0.0f, desc_.pitchWidth) - halfWidth;
    return Engine::Vector3(Engine::Clamp(ball.x, inset, desc_.pitchLength - inset), 0.0f,
                           halfWidth + across * desc_.followAcross);
}

// For the same ball the aim is x = 5 and z = 30 + 30 * 0.7 = 51. A ball 4 m up lifts it to 1.2 m,
// and the cap holds from about 6.7 m.
Engine::Vector3 BroadcastCamera::AimPoint(const Engine::Vector3& ball) const {
    const float halfWidth = desc_.pitchWidth * 0.5f;
    const float across = Engine::Clamp(ball.z, 0.0f, desc_.pitchWidth) - halfWidth;
    return Engine::Vector3(Engine::Clamp(ball.x, AIM_INSET, desc_.pitchLength - AIM_INSET),
                           std::min(std::max(ball.y, 0.0f) * AIM_RISE, AIM_TOP),
                           halfWidth + across * desc_.aimAcross);
}

void BroadcastCamera::Place(const Engine::Vector3& ball) {
    if (Engine::Object* rail = rail_.Get()) {
        rail->GetTransform().SetPosition(RailPoint(ball));
    }
    if (Engine::Object* aim = aim_.Get()) {
        aim->GetTransform().SetPosition(AimPoint(ball));
    }
    lastBall_ = ball;
    placed_ = true;
}

void BroadcastCamera::Cut() {
    if (Engine::Object* ball = ball_.Get()) {
        Place(ball->GetTransform().Position());
    }
    if (Engine::FollowCameraRig* rig = rig_.Get(); rig != nullptr && rig->CanDrive()) {
        // The markers have to be moved first, since this long step settles the rig on wherever
        // they stand.
        rig->Drive(CUT_SECONDS);
    }
}

void BroadcastCamera::OnLateUpdate() {
    Engine::Object* ball = ball_.Get();
    if (ball == nullptr) {
        return;
    }
    const Engine::Vector3 at = ball->GetTransform().Position();
    // Measured before Place, which overwrites lastBall_ with the new position.
    const bool jumped = placed_ && Engine::Distance(at, lastBall_) > desc_.cutDistance;
    Place(at);
    if (jumped) {
        Cut();
    }
}

} // namespace Halvex::Content
