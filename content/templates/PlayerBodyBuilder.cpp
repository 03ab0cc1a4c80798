#include "content/templates/PlayerBodyBuilder.h"

#include "content/media/PlayerMedia.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "players/playercontroller/CodeBasedController.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/playercontroller/PlayerBallPoint.h"
#include "players/playercontroller/PlayerEventReceiver.h"
#include "players/playercontroller/PlayerGraphic.h"

#include <vector>

namespace Halvex::Content {

namespace {

using Engine::Object;
using Engine::Vector3;
using Halvex::MatchEngine::Players::PlayerController::CodeBasedController;
using Halvex::MatchEngine::Players::PlayerController::PlayerAnimator;
using Halvex::MatchEngine::Players::PlayerController::PlayerBallPoint;
using Halvex::MatchEngine::Players::PlayerController::PlayerEventReceiver;
using Halvex::MatchEngine::Players::PlayerController::PlayerGraphic;

constexpr const char* PLAYER_CONTROLLER = "Animation/PlayerController";

/// An anchor for the held ball under `parent` at `offset` (the model faces +z).
Engine::Ref<Object> Anchor(const char* name, Object* parent, const Vector3& offset) {
    if (parent == nullptr) {
        return {};
    }
    Object& anchor = Object::Create(name, parent);
    anchor.GetTransform().SetLocalPosition(offset);
    return Engine::Ref<Object>(&anchor);
}

Object& BuildPlayerBody() {
    PlayerBody drawn = BuildPlayer("PlayerBody", PlayerLook{}, nullptr, nullptr);
    Object& root = *drawn.root;
    Object& model = *drawn.model;

    auto& body = root.AddComponent<Engine::Physics::RigidBody>();
    body.SetDetection(Engine::Physics::CollisionDetection::ContinuousSpeculative);
    body.SetInterpolation(Engine::Physics::Interpolation::Extrapolate);
    body.SetDrag(1.0f);
    body.SetConstraints(Engine::Physics::BodyConstraints::FreezePositionY |
                        Engine::Physics::BodyConstraints::FreezeRotation);
    body.SetKinematic(true);
    root.AddComponent<Engine::Physics::CapsuleCollider>();

    model.AddComponent<Engine::Animator>(
        Engine::ResourceStore::Get<Engine::AnimatorController>(PLAYER_CONTROLLER));
    model.AddComponent<PlayerEventReceiver>();
    auto& points = model.AddComponent<PlayerBallPoint>();
    const auto slot = [](PlayerBallPoint::Situation s) { return static_cast<std::size_t>(s); };
    points.ballPoints[slot(PlayerBallPoint::Situation::GK)] =
        Anchor("BallPointGK", FindBone(model, PlayerBones::CHEST), Vector3(0.0f, 0.05f, 0.3f));
    points.ballPoints[slot(PlayerBallPoint::Situation::ThrowIn)] =
        Anchor("BallPointThrowIn", FindBone(model, PlayerBones::HEAD), Vector3(0.0f, 0.35f, 0.05f));
    points.ballPoints[slot(PlayerBallPoint::Situation::Normal)] =
        Anchor("BallPointNormal", &model, Vector3(0.0f, 0.11f, 0.45f));

    auto& graphic = root.AddComponent<PlayerGraphic>();
    graphic.SetBodyRenderer(drawn.body);
    std::vector<Engine::Renderer*> hair(drawn.hair.begin(), drawn.hair.end());
    graphic.SetHairRenderers(hair);
    root.AddComponent<PlayerAnimator>();

    auto& controller = root.AddComponent<CodeBasedController>();
    if (Object* shadow = FindBone(root, "Shadow")) {
        controller.shadow = Engine::Ref<Object>(shadow);
    }
    return root;
}

} // namespace

void RegisterPlayerBodyTemplate() {
    Engine::ObjectTemplates::Register(PLAYER_BODY_TEMPLATE, &BuildPlayerBody);
}

} // namespace Halvex::Content
