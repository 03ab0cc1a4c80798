#include "content/templates/PlayerBodyBuilder.h"

#include "content/media/MediaShaders.h"
#include "content/media/PlayerMedia.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "players/playercontroller/CodeBasedController.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/playercontroller/PlayerBallPoint.h"
#include "players/playercontroller/PlayerEventReceiver.h"
#include "players/playercontroller/PlayerGraphic.h"
#include "players/playercontroller/PlayerUI.h"
#include "players/playercontroller/PlayerWeight.h"
#include "presentation/graphics/HeadLook.h"
#include "presentation/graphics/IKController.h"

#include <memory>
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
using Halvex::MatchEngine::Players::PlayerController::PlayerUI;
using Halvex::MatchEngine::Players::PlayerController::PlayerWeight;

constexpr const char* PLAYER_CONTROLLER = "Animation/PlayerController";
constexpr const char* LABEL_CONTROLLER = "Animation/PlayerLabelController";

/// Height of the label's centre above the ground, model units (the model is 1.8 tall).
constexpr float LABEL_HEIGHT = 2.5f;
/// The name strip: width and height (the name texture is 4:1).
constexpr float NAME_WIDTH = 3.2f;
constexpr float NAME_HEIGHT = NAME_WIDTH / 4.0f;
/// The offside marker sits above the name, drawn at this scale.
constexpr float OFFSIDE_HEIGHT = 0.8f;
constexpr float OFFSIDE_SCALE = 1.8f;

/// Half the gap between the keeper's hands around the held ball, and how far they sit behind
/// its centre, metres (the ball is 0.11 in radius).
constexpr float GRIP_HALF_WIDTH = 0.13f;
constexpr float GRIP_BEHIND = 0.03f;

/// A build value (height in cm minus 100) of 60 narrows the limbs by BUILD_EFFECT, one of 100
/// widens them by as much; 80 leaves them as modelled.
constexpr float BUILD_LOW = 60.0f;
constexpr float BUILD_HIGH = 100.0f;
constexpr float BUILD_EFFECT = 0.07f;

/// Meshes and materials every player's extras share, made on first use.
struct BodyExtras {
    std::shared_ptr<Engine::Mesh> footShadow;
    std::shared_ptr<Engine::Material> footShadowMaterial;
    std::shared_ptr<Engine::Mesh> flag;
    std::shared_ptr<Engine::Material> flagMaterial;
    std::shared_ptr<Engine::Mesh> nameStrip;
    std::shared_ptr<Engine::Material> nameMaterial;
    std::shared_ptr<Engine::Mesh> offsideMarker;
    std::shared_ptr<Engine::Material> markerMaterial;
};

BodyExtras& Extras() {
    static BodyExtras extras = [] {
        RegisterMediaShaders();
        BodyExtras e;
        // A small soft shadow under each boot, just above the ground at the rest pose.
        Engine::MeshBuilder foot("FootShadow");
        foot.AddQuad(Vector3(-0.09f, -0.065f, -0.12f), Vector3(-0.09f, -0.065f, 0.2f),
                     Vector3(0.09f, -0.065f, 0.2f), Vector3(0.09f, -0.065f, -0.12f));
        e.footShadow = foot.Build();
        e.footShadowMaterial = Engine::Material::Create(Engine::BuiltinShaders::BLOB_SHADOW, "FootShadow");
        e.footShadowMaterial->SetColor("_Color", Engine::Color{0, 0, 0, 0.35f});
        e.footShadowMaterial->SetFloat("_Softness", 0.8f);

        // The linesman's flag: a pole held in the fist, pointing down, and a yellow-over-red cloth at its
        // end.
        Engine::MeshBuilder flag("LinesmanFlag");
        flag.SetColor(Engine::Color32{40, 40, 40, 255});
        flag.AddBox(Vector3(0.0f, -0.1f, 0.02f), Vector3(0.02f, 0.62f, 0.02f));
        flag.SetColor(Engine::Color32{250, 210, 20, 255});
        flag.AddBox(Vector3(0.0f, -0.29f, 0.14f), Vector3(0.008f, 0.08f, 0.22f));
        flag.SetColor(Engine::Color32{220, 30, 30, 255});
        flag.AddBox(Vector3(0.0f, -0.37f, 0.14f), Vector3(0.008f, 0.08f, 0.22f));
        e.flag = flag.Build();
        e.flagMaterial = Engine::Material::Create(Engine::BuiltinShaders::LIT, "LinesmanFlag");

        // The label faces away from the camera (its forward looks from the camera to it), so
        // its front is the -z side.
        Engine::MeshBuilder strip("PlayerName");
        const float w = NAME_WIDTH * 0.5f;
        const float h = NAME_HEIGHT * 0.5f;
        strip.AddQuad(Vector3(-w, -h, 0), Vector3(-w, h, 0), Vector3(w, h, 0), Vector3(w, -h, 0));
        e.nameStrip = strip.Build();
        e.nameMaterial = Engine::Material::Create(Engine::BuiltinShaders::UNLIT_TRANSPARENT, "PlayerName");
        e.nameMaterial->SetColor("_Color", Engine::Color{1, 1, 1, 1});

        // The offside marker: a small raised flag, yellow over red, on a dark pole.
        Engine::MeshBuilder marker("OffsideMarker");
        marker.SetColor(Engine::Color32{30, 30, 30, 255});
        marker.AddQuad(Vector3(-0.2f, -0.18f, 0), Vector3(-0.2f, 0.18f, 0), Vector3(-0.17f, 0.18f, 0),
                       Vector3(-0.17f, -0.18f, 0));
        marker.SetColor(Engine::Color32{250, 210, 20, 255});
        marker.AddQuad(Vector3(-0.17f, 0.03f, 0), Vector3(-0.17f, 0.18f, 0), Vector3(0.2f, 0.18f, 0),
                       Vector3(0.2f, 0.03f, 0));
        marker.SetColor(Engine::Color32{220, 30, 30, 255});
        marker.AddQuad(Vector3(-0.17f, -0.12f, 0), Vector3(-0.17f, 0.03f, 0), Vector3(0.2f, 0.03f, 0),
                       Vector3(0.2f, -0.12f, 0));
        e.offsideMarker = marker.Build();
        e.markerMaterial =
            Engine::Material::Create(Engine::BuiltinShaders::UNLIT_TRANSPARENT, "OffsideMarker");
        e.markerMaterial->SetColor("_Color", Engine::Color{1, 1, 1, 1});
        return e;
    }();
    return extras;
}

Engine::MeshRenderer& Drawn(Object& object, const std::shared_ptr<Engine::Mesh>& mesh,
                            const std::shared_ptr<Engine::Material>& material) {
    auto& renderer = object.AddComponent<Engine::MeshRenderer>(mesh, material);
    renderer.SetCastShadows(false);
    renderer.SetReceiveShadows(false);
    return renderer;
}

/// Bones that widen with the build (across, never along the limb).
PlayerWeight& AddBuild(Object& root, Object& model) {
    auto& weight = root.AddComponent<PlayerWeight>();
    weight.weightEffectCurve = Engine::KeyframeCurve::Linear({{BUILD_LOW, -1.0f}, {BUILD_HIGH, 1.0f}});
    weight.weightEffect = BUILD_EFFECT;
    const char* bones[] = {PlayerBones::LEFT_UPPER_ARM, PlayerBones::RIGHT_UPPER_ARM,
                           PlayerBones::LEFT_UPPER_LEG, PlayerBones::RIGHT_UPPER_LEG};
    for (const char* name : bones) {
        if (Object* bone = FindBone(model, name)) {
            weight.boneWeights.push_back(
                {Engine::Ref<Object>(bone), Vector3(1.0f), Vector3(1.0f, 0.0f, 1.0f), 1.0f});
        }
    }
    return weight;
}

/// The keeper's hands: one grip either side of the ball he holds against his chest. The IK
/// is switched on for keepers only, when the body is bound to its player.
Graphics::IKController& AddHands(Object& model, Object* gkBallPoint) {
    auto& hands = model.AddComponent<Graphics::IKController>();
    if (gkBallPoint != nullptr) {
        // Fingers forward around the ball.
        const Engine::Quaternion forward = Engine::Euler(-90.0f, 0.0f, 0.0f);
        Object& left = Object::Create("LeftHandTarget", gkBallPoint);
        left.GetTransform().SetLocalPosition(Vector3(-GRIP_HALF_WIDTH, 0.0f, -GRIP_BEHIND));
        left.GetTransform().SetLocalRotation(forward);
        Object& right = Object::Create("RightHandTarget", gkBallPoint);
        right.GetTransform().SetLocalPosition(Vector3(GRIP_HALF_WIDTH, 0.0f, -GRIP_BEHIND));
        right.GetTransform().SetLocalRotation(forward);
        hands.SetHands(&left, &right);
    }
    hands.SetEnabled(false);
    return hands;
}

/// The label over the player: its animator shows "Name" and "Offside" by the two bools.
PlayerUI& AddLabel(Object& root) {
    BodyExtras& extras = Extras();
    Object& label = Object::Create("PlayerUI", &root);
    label.GetTransform().SetLocalPosition(Vector3(0.0f, LABEL_HEIGHT, 0.0f));
    auto& animator = label.AddComponent<Engine::Animator>(
        Engine::ResourceStore::Get<Engine::AnimatorController>(LABEL_CONTROLLER));
    Object& name = Object::Create("Name", &label);
    auto& strip = Drawn(name, extras.nameStrip, extras.nameMaterial);
    name.SetActive(false);
    Object& offside = Object::Create("Offside", &label);
    offside.GetTransform().SetLocalPosition(Vector3(0.0f, OFFSIDE_HEIGHT, 0.0f));
    offside.GetTransform().SetLocalScale(Vector3(OFFSIDE_SCALE));
    Drawn(offside, extras.offsideMarker, extras.markerMaterial);
    offside.SetActive(false);
    auto& ui = label.AddComponent<PlayerUI>();
    ui.SetAnimator(&animator);
    ui.SetNameText(&strip);
    return ui;
}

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
    PlayerBody drawn = BuildPlayer("PlayerBody", TemplateLook(), nullptr, nullptr);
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

    auto& skeletal = model.AddComponent<Engine::Animator>(
        Engine::ResourceStore::Get<Engine::AnimatorController>(PLAYER_CONTROLLER));
    model.AddComponent<PlayerEventReceiver>();
    // On the animator's object: its IK pass turns the head bone toward the look point.
    auto& headLook = model.AddComponent<Graphics::HeadLook>();
    headLook.SetAnimator(&skeletal);
    auto& points = model.AddComponent<PlayerBallPoint>();
    const auto slot = [](PlayerBallPoint::Situation s) { return static_cast<std::size_t>(s); };
    points.ballPoints[slot(PlayerBallPoint::Situation::GK)] =
        Anchor("BallPointGK", FindBone(model, PlayerBones::CHEST), Vector3(0.0f, 0.05f, 0.3f));
    points.ballPoints[slot(PlayerBallPoint::Situation::ThrowIn)] =
        Anchor("BallPointThrowIn", FindBone(model, PlayerBones::HEAD), Vector3(0.0f, 0.35f, 0.05f));
    points.ballPoints[slot(PlayerBallPoint::Situation::Normal)] =
        Anchor("BallPointNormal", &model, Vector3(0.0f, 0.11f, 0.45f));

    Graphics::IKController& hands =
        AddHands(model, points.ballPoints[slot(PlayerBallPoint::Situation::GK)].Get());

    BodyExtras& extras = Extras();
    Object* flag = nullptr;
    if (Object* fist = FindBone(model, PlayerBones::RIGHT_HAND)) {
        flag = &Object::Create("RefereeFlag", fist);
        Drawn(*flag, extras.flag, extras.flagMaterial);
        flag->SetActive(false);
    }
    Object* footShadows[2] = {nullptr, nullptr};
    const char* feet[2] = {PlayerBones::LEFT_FOOT, PlayerBones::RIGHT_FOOT};
    for (int i = 0; i < 2; ++i) {
        if (Object* foot = FindBone(model, feet[i])) {
            footShadows[i] = &Object::Create(i == 0 ? "FootLShadow" : "FootRShadow", foot);
            Drawn(*footShadows[i], extras.footShadow, extras.footShadowMaterial);
        }
    }

    auto& graphic = root.AddComponent<PlayerGraphic>();
    graphic.SetBodyRenderer(drawn.body);
    std::vector<Engine::Renderer*> hair(drawn.hair.begin(), drawn.hair.end());
    graphic.SetHairRenderers(hair);
    graphic.SetPlayerWeight(&AddBuild(root, model));
    graphic.SetRefereeFlagObject(flag);

    auto& animator = root.AddComponent<PlayerAnimator>();
    animator.SetAnimatorComponent(&skeletal);
    animator.SetHeadLook(&headLook);
    animator.SetGKIKController(&hands);
    animator.SetFootShadows(footShadows[0], footShadows[1]);
    animator.SetPlayerGraphic(&graphic);

    AddLabel(root);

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
