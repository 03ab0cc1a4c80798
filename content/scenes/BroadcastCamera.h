#pragma once
/// The broadcast camera's aim: the television view of a match from high on the main stand. Two
/// markers lead the stadium's camera rig: the camera rides a rail along the touchline, tracking
/// the ball's x inside the pitch's ends and barely moving in or out, while it aims low at a
/// point near the ball. The rig eases both (see FollowCameraRig); a ball that jumps (a reset to
/// a restart spot) makes the camera cut there at once instead of sweeping over the pitch.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

namespace Engine {
class FollowCameraRig;
class Object;
} // namespace Engine

namespace Halvex::Content {

struct BroadcastCameraDesc {
    /// The pitch (m): x along its length from 0, z across from 0.
    float pitchLength = 100.0f;
    float pitchWidth = 60.0f;
    /// The share of the pitch's length at each end that the rail leaves out: the camera stays
    /// above the pitch between them and pans to see the goals.
    float railInset = 0.2f;
    /// How much of the ball's move across the pitch the camera follows in and out, and how
    /// much the aim does (0..1).
    float followAcross = 0.15f;
    float aimAcross = 0.7f;
    /// A ball move longer than this in one frame (m) cuts the camera to it.
    float cutDistance = 12.0f;
};

class BroadcastCamera : public Engine::Component {
public:
    /// Leads `rig` by two new markers under `markerParent` (null: at the scene's root; not
    /// under the camera, which they lead), following `ball`, and cuts the camera there.
    void Set(Engine::Object& ball, Engine::FollowCameraRig& rig, const BroadcastCameraDesc& desc,
             Engine::Object* markerParent);

    /// Where the camera's rail point and its aim are for a ball at `ball`.
    Engine::Vector3 RailPoint(const Engine::Vector3& ball) const;
    Engine::Vector3 AimPoint(const Engine::Vector3& ball) const;

    /// Puts the camera at its place for the ball now, without easing.
    void Cut();

protected:
    void OnLateUpdate() override;

private:
    void Place(const Engine::Vector3& ball);

    BroadcastCameraDesc desc_;
    Engine::Ref<Engine::Object> ball_;
    Engine::Ref<Engine::FollowCameraRig> rig_;
    Engine::Ref<Engine::Object> rail_;
    Engine::Ref<Engine::Object> aim_;
    Engine::Vector3 lastBall_{0.0f};
    bool placed_ = false;
};

} // namespace Halvex::Content
