// The match object template: everything one match needs on the pitch, built in code in place of
// an editor-made template. Goal parts and zones are laid out in "depth" behind a goal line (u,
// metres away from the pitch) and across it (z), so both ends come from one description.
//
// The ball's zones are kept apart: a ball wholly over the line inside the goal mouth is in the
// goal trigger only; beside, above or behind the goal it is in an out trigger only; beyond a
// touchline it is in a throw-in trigger only. So the trigger a ball meets first decides alone.

#include "content/templates/MatchTemplateBuilder.h"

#include "content/match/BallOnScreen.h"
#include "content/match/CrowdAmbience.h"
#include "content/media/BallMedia.h"
#include "content/media/MediaShaders.h"
#include "content/templates/EntranceBuilder.h"
#include "content/templates/EventRenderersBuilder.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchManager.h"
#include "match/Tags.h"
#include "match/balls/Ball.h"
#include "presentation/audio/MatchAudio.h"
#include "shell/NewAudioManager.h"
#include "ui/tournament/TournamentMatchReporter.h"
#include "presentation/audiomanager/AudioCollection.h"
#include "presentation/input/TeamInputListener.h"

#include <memory>
#include <string>

namespace Halvex::Content {

namespace {

using Engine::Object;
using Engine::Vector3;
using Halvex::MatchEngine::GoalNet;

constexpr float X = static_cast<float>(MATCH_PITCH_LENGTH);
constexpr float Y = static_cast<float>(MATCH_PITCH_WIDTH);
constexpr float HALF_Y = Y * 0.5f;

// Goal build (m).
constexpr float GOAL_HALF_WIDTH = 3.66f;
constexpr float GOAL_HEIGHT = 2.44f;
constexpr float POST = 0.12f;
constexpr float NET_DEPTH = 2.0f;
constexpr float NET_THICKNESS = 0.05f;
/// Gap between the inner net (a ball inside hits it) and the outer one (a ball outside does).
constexpr float NET_GAP = 0.1f;
/// A ball is over a line once its centre is one radius past it: the zones start one ball width
/// behind the line.
constexpr float OVER_THE_LINE = 2.0f * MATCH_BALL_RADIUS;
/// How far the out and throw-in zones reach beyond the lines, and how high.
constexpr float ZONE_REACH = 12.0f;
constexpr float ZONE_TOP = 40.0f;
constexpr float ZONE_BOTTOM = -1.0f;
/// Depth of the barrier that keeps a scored ball in the net, and of the out barrier.
constexpr float GOAL_BARRIER_DEPTH = 0.3f;
constexpr float OUT_BARRIER_DEPTH = NET_DEPTH + 1.0f;
/// Restart spots stand this far inside the corner so the ball does not touch a zone.
constexpr float CORNER_INSET = 0.3f;
constexpr float GOAL_KICK_DEPTH = 5.0f;
constexpr float GOAL_KICK_ACROSS = 5.0f;
constexpr float CELEBRATION_INSET = 4.0f;
constexpr float GOAL_AREA_DEPTH = 5.5f;
constexpr float GOAL_AREA_HALF_WIDTH = 9.16f;
/// Glide of a taken ball to the taker's foot (progress per second).
constexpr float HELD_BALL_FOLLOW_SPEED = 4.0f;

std::shared_ptr<Engine::Physics::PhysicMaterial> MakeMaterial(const char* name, float friction,
                                                              float bounce) {
    auto m = std::make_shared<Engine::Physics::PhysicMaterial>(name);
    m->SetDynamicFriction(friction);
    m->SetStaticFriction(friction);
    m->SetBounciness(bounce);
    return m;
}

Object& Marker(const std::string& name, const Vector3& at, Object& parent) {
    Object& m = Object::Create(name, &parent);
    m.GetTransform().SetPosition(at);
    return m;
}

Engine::Physics::BoxCollider& Box(const std::string& name, const Vector3& min, const Vector3& max,
                                  Object& parent,
                                  const std::shared_ptr<Engine::Physics::PhysicMaterial>& material = nullptr,
                                  const char* tag = nullptr, bool trigger = false) {
    Object& o = Object::Create(name, &parent);
    // Boxes are laid out in world axes, whatever way the goal they belong to faces.
    o.GetTransform().SetPositionAndRotation((min + max) * 0.5f, Engine::IDENTITY_ROTATION);
    if (tag != nullptr) {
        o.SetTag(tag);
    }
    auto& box = o.AddComponent<Engine::Physics::BoxCollider>();
    box.SetSize(max - min);
    box.SetTrigger(trigger);
    if (material) {
        box.SetMaterial(material);
    }
    return box;
}

/// One end of the pitch: the goal line at x = `lineX`, the pitch lying toward `toPitch` (±1).
struct End {
    float lineX;
    float toPitch;
    /// World x at depth `u` behind the line.
    float At(float u) const { return lineX - toPitch * u; }
    /// World corners of the depth range [u0, u1], across [z0, z1], height [y0, y1].
    Vector3 Min(float u0, float u1, float z0, float y0) const {
        return Vector3(std::min(At(u0), At(u1)), y0, z0);
    }
    Vector3 Max(float u0, float u1, float z1, float y1) const {
        return Vector3(std::max(At(u0), At(u1)), y1, z1);
    }
};

struct Materials {
    std::shared_ptr<Engine::Physics::PhysicMaterial> woodwork;
    std::shared_ptr<Engine::Physics::PhysicMaterial> net;
    std::shared_ptr<Engine::Physics::PhysicMaterial> barrier;
};

GoalNet& BuildGoal(const char* name, const End& end, const Materials& materials, Object& parent) {
    Object& root = Object::Create(name, &parent);
    root.GetTransform().SetPosition(Vector3(end.lineX, 0.0f, HALF_Y));
    root.GetTransform().SetRotation(Engine::LookRotation(Vector3(end.toPitch, 0.0f, 0.0f)));
    auto& goal = root.AddComponent<GoalNet>();

    Object& middle = Object::Create("MiddlePoint", &root);
    middle.GetTransform().SetLocalPosition(Vector3(0.0f));
    goal.middlePoint = &middle;
    // Aiming points just inside the mouth: five across, low and high.
    int index = 0;
    for (float across : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f}) {
        for (float height : {0.4f, 1.7f}) {
            Object& p = Marker("GoalPoint" + std::to_string(index++),
                               Vector3(end.At(0.5f), height, HALF_Y + across), root);
            goal.goalPoints.emplace_back(&p);
        }
    }
    // Seen from the goal looking out at the pitch, its right post is on the −z side at x = 0.
    goal.rightLimit =
        &Marker("RightLimit", Vector3(end.lineX, 0.0f, HALF_Y - end.toPitch * GOAL_HALF_WIDTH), root);
    goal.leftLimit =
        &Marker("LeftLimit", Vector3(end.lineX, 0.0f, HALF_Y + end.toPitch * GOAL_HALF_WIDTH), root);

    const float post = GOAL_HALF_WIDTH + POST * 0.5f;
    const float h = POST * 0.5f;
    Object& wood = Object::Create("Woodwork", &root);
    for (float side : {-1.0f, 1.0f}) {
        const float z = HALF_Y + side * post;
        Box(side < 0 ? "PostRight" : "PostLeft", end.Min(-h, h, z - h, 0.0f),
            end.Max(-h, h, z + h, GOAL_HEIGHT), wood, materials.woodwork, MatchEngine::Tags::WOODWORK_TAG);
    }
    Box("Crossbar", end.Min(-h, h, HALF_Y - post - h, GOAL_HEIGHT),
        end.Max(-h, h, HALF_Y + post + h, GOAL_HEIGHT + POST), wood, materials.woodwork,
        MatchEngine::Tags::WOODWORK_TAG);

    // The net twice: the inner sheet tells a ball inside, the outer one a ball outside.
    Object& nets = Object::Create("Net", &root);
    const float t = NET_THICKNESS * 0.5f;
    for (int layer = 0; layer < 2; ++layer) {
        const char* tag = layer == 0 ? MatchEngine::Tags::GOALNET_TAG : MatchEngine::Tags::GOALOUT_TAG;
        const std::string prefix = layer == 0 ? "Inner" : "Outer";
        const float out = static_cast<float>(layer) * NET_GAP;
        const float back = NET_DEPTH + out;
        const float side = post + out;
        const float top = GOAL_HEIGHT + POST * 0.5f + out;
        Box(prefix + "Back", end.Min(back - t, back + t, HALF_Y - side, 0.0f),
            end.Max(back - t, back + t, HALF_Y + side, top), nets, materials.net, tag);
        for (float s : {-1.0f, 1.0f}) {
            const float z = HALF_Y + s * side;
            Box(prefix + (s < 0 ? "SideRight" : "SideLeft"), end.Min(h, back, z - t, 0.0f),
                end.Max(h, back, z + t, top), nets, materials.net, tag);
        }
        Box(prefix + "Roof", end.Min(h, back, HALF_Y - side, top - t),
            end.Max(h, back, HALF_Y + side, top + t), nets, materials.net, tag);
    }

    // Barriers switched on by the match: one keeps a scored ball in the net, the other stops a
    // ball beyond the line while a goal kick or corner is set up.
    Object& goalBarrier = Object::Create("GoalColliders", &root);
    Box("GoalBarrier", end.Min(GOAL_BARRIER_DEPTH - t, GOAL_BARRIER_DEPTH + t, HALF_Y - post, 0.0f),
        end.Max(GOAL_BARRIER_DEPTH - t, GOAL_BARRIER_DEPTH + t, HALF_Y + post, GOAL_HEIGHT), goalBarrier,
        materials.barrier);
    goalBarrier.SetActive(false);
    goal.GoalColliders = &goalBarrier;
    Object& outBarrier = Object::Create("OutColliders", &root);
    Box("OutBarrier", end.Min(OUT_BARRIER_DEPTH, OUT_BARRIER_DEPTH + 0.2f, -ZONE_REACH, ZONE_BOTTOM),
        end.Max(OUT_BARRIER_DEPTH, OUT_BARRIER_DEPTH + 0.2f, Y + ZONE_REACH, 6.0f), outBarrier,
        materials.barrier);
    outBarrier.SetActive(false);
    goal.OutColliders = &outBarrier;

    // The goal zone: the mouth's width and height, from one ball width behind the line to the net.
    Box("GoalAction", end.Min(OVER_THE_LINE, NET_DEPTH - t, HALF_Y - GOAL_HALF_WIDTH, 0.0f),
        end.Max(OVER_THE_LINE, NET_DEPTH - t, HALF_Y + GOAL_HALF_WIDTH, GOAL_HEIGHT), root, nullptr,
        "GoalAction", true);
    return goal;
}

/// The out zones of one end: beside the goal on both sides, above it and behind its net.
void BuildOutZones(const char* name, const End& end, Object& parent) {
    Object& zones = Object::Create(name, &parent);
    const float post = GOAL_HALF_WIDTH + POST;
    const float netTop = GOAL_HEIGHT + POST + NET_GAP + NET_THICKNESS;
    const float aboveNet = netTop + 2.0f * MATCH_BALL_RADIUS;
    Box("Near", end.Min(OVER_THE_LINE, ZONE_REACH, -ZONE_REACH, ZONE_BOTTOM),
        end.Max(OVER_THE_LINE, ZONE_REACH, HALF_Y - post, ZONE_TOP), zones, nullptr, "OutAction", true);
    Box("Far", end.Min(OVER_THE_LINE, ZONE_REACH, HALF_Y + post, ZONE_BOTTOM),
        end.Max(OVER_THE_LINE, ZONE_REACH, Y + ZONE_REACH, ZONE_TOP), zones, nullptr, "OutAction", true);
    Box("Above", end.Min(OVER_THE_LINE, ZONE_REACH, HALF_Y - post, aboveNet),
        end.Max(OVER_THE_LINE, ZONE_REACH, HALF_Y + post, ZONE_TOP), zones, nullptr, "OutAction", true);
    const float behind = NET_DEPTH + NET_GAP + NET_THICKNESS + 2.0f * MATCH_BALL_RADIUS;
    Box("Behind", end.Min(behind, ZONE_REACH, HALF_Y - post, ZONE_BOTTOM),
        end.Max(behind, ZONE_REACH, HALF_Y + post, aboveNet), zones, nullptr, "OutAction", true);
}

void BuildMatchBall(MatchEngine::MatchManager& manager, Object& root) {
    Object& ballObject = Object::Create("Ball", &root);
    ballObject.SetLayer(Engine::Physics::LayerIndex(MatchEngine::Tags::BALL_LAYER));
    ballObject.GetTransform().SetPosition(Vector3(X * 0.5f, MATCH_BALL_RADIUS, HALF_Y));
    auto& body = ballObject.AddComponent<Engine::Physics::RigidBody>();
    body.SetMass(MATCH_BALL_MASS);
    body.SetDrag(MATCH_BALL_DRAG);
    body.SetAngularDrag(MATCH_BALL_ANGULAR_DRAG);
    body.SetDetection(Engine::Physics::CollisionDetection::Continuous);
    body.SetInterpolation(Engine::Physics::Interpolation::Interpolate);
    auto& sphere = ballObject.AddComponent<Engine::Physics::CapsuleCollider>();
    sphere.SetRadius(MATCH_BALL_RADIUS);
    sphere.SetHeight(2.0f * MATCH_BALL_RADIUS);
    auto leather = MakeMaterial("BallMaterial", 0.5f, MATCH_BALL_BOUNCINESS);
    leather->SetBounceCombine(Engine::Physics::CombineMode::Maximum);
    sphere.SetMaterial(leather);

    auto& ball = ballObject.AddComponent<MatchEngine::Balls::Ball>();
    ball.rigidbody = &body;
    ball.Collider = &sphere;
    ball.followSpeedCurve = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    ball.holdedBallFollowSpeed = HELD_BALL_FOLLOW_SPEED;
    // A goal stops the match music and plays the chant and the commentary by name.
    ball.sounds.StopBG = [](const std::string& name) {
        if (Shell::NewAudioManager* player = Shell::NewAudioManager::instance()) {
            player->StopBG(name);
        }
    };
    ball.sounds.PlaySFX = [](const std::string& name) {
        if (Shell::NewAudioManager* player = Shell::NewAudioManager::instance()) {
            player->PlaySFX(name);
        }
    };

    // The holder of the drawn ball, at the collider's centre so the model spins in place; the
    // match's ball model is made under it once the match is built (the graphic loaders' ball
    // loader).
    Object& assetPoint = Object::Create("BallAssetPoint", &ballObject);
    ball.ballAssetPoint = &assetPoint;
    // The shadow stays flat on the ground: the ball moves it, it does not turn with the ball.
    ball.ballShadow = &Content::BuildBallShadow(&root);
    // After the ball, so it grows the shadow the ball has just sized.
    auto& onScreen = ballObject.AddComponent<BallOnScreen>();
    onScreen.radius = MATCH_BALL_RADIUS;
    onScreen.drawn = &assetPoint;
    onScreen.shadow = ball.ballShadow;

    RegisterMediaShaders();
    Object& indicator = Object::Create("CrossIndicator", &root);
    Engine::MeshBuilder ring("CrossIndicator");
    ring.AddDisc(Vector3(0.0f, 0.02f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), 0.6f, 24);
    auto paint = Engine::Material::Create(Engine::BuiltinShaders::UNLIT_TRANSPARENT, "CrossIndicator");
    paint->SetColor("_Color", Engine::Color{1.0f, 0.85f, 0.2f, 0.5f});
    auto& renderer = indicator.AddComponent<Engine::MeshRenderer>(ring.Build(), paint);
    renderer.SetCastShadows(false);
    indicator.SetActive(false);
    ball.crossIndicator = &indicator;

    manager.ball = &ball;
}

Object& BuildMatchTemplate() {
    Object& root = Object::Create("MatchManager");
    auto& manager = root.AddComponent<MatchEngine::MatchManager>();
    manager.fieldEndX = MATCH_PITCH_LENGTH;
    manager.fieldEndY = MATCH_PITCH_WIDTH;

    Object& markers = Object::Create("Markers", &root);
    manager.offsideLine1 = &Marker("OffsideLine1", Vector3(0.0f, 0.0f, HALF_Y), markers);
    manager.offsideLine2 = &Marker("OffsideLine2", Vector3(X, 0.0f, HALF_Y), markers);
    manager.densityPoint1 = &Marker("DensityPoint1", Vector3(X * 0.5f, 0.0f, HALF_Y), markers);
    manager.densityPoint2 = &Marker("DensityPoint2", Vector3(X * 0.5f, 0.0f, HALF_Y), markers);
    const Vector3 corners[] = {{CORNER_INSET, 0.0f, CORNER_INSET},
                               {CORNER_INSET, 0.0f, Y - CORNER_INSET},
                               {X - CORNER_INSET, 0.0f, CORNER_INSET},
                               {X - CORNER_INSET, 0.0f, Y - CORNER_INSET}};
    const Vector3 goalKicks[] = {{GOAL_KICK_DEPTH, 0.0f, HALF_Y - GOAL_KICK_ACROSS},
                                 {GOAL_KICK_DEPTH, 0.0f, HALF_Y + GOAL_KICK_ACROSS},
                                 {X - GOAL_KICK_DEPTH, 0.0f, HALF_Y - GOAL_KICK_ACROSS},
                                 {X - GOAL_KICK_DEPTH, 0.0f, HALF_Y + GOAL_KICK_ACROSS}};
    for (int i = 0; i < 4; ++i) {
        manager.cornerSpots.emplace_back(&Marker("CornerSpot" + std::to_string(i), corners[i], markers));
        manager.goalKickSpots.emplace_back(
            &Marker("GoalKickSpot" + std::to_string(i), goalKicks[i], markers));
    }
    const Vector3 celebrations[] = {{CELEBRATION_INSET, 0.0f, CELEBRATION_INSET},
                                    {CELEBRATION_INSET, 0.0f, Y - CELEBRATION_INSET},
                                    {X - CELEBRATION_INSET, 0.0f, CELEBRATION_INSET},
                                    {X - CELEBRATION_INSET, 0.0f, Y - CELEBRATION_INSET},
                                    {X * 0.5f, 0.0f, 1.5f},
                                    {X * 0.5f, 0.0f, Y - 1.5f}};
    int c = 0;
    for (const Vector3& at : celebrations) {
        manager.celebrationPoints.emplace_back(
            &Marker("CelebrationPoint" + std::to_string(c++), at, markers));
    }

    // The goal areas: 5.5 m deep, 18.32 m across, centred on each goal.
    manager.goal1SpotCollider = &Box("GoalArea1", Vector3(0.0f, 0.0f, HALF_Y - GOAL_AREA_HALF_WIDTH),
                                     Vector3(GOAL_AREA_DEPTH, ZONE_TOP, HALF_Y + GOAL_AREA_HALF_WIDTH),
                                     markers, nullptr, nullptr, true);
    manager.goal2SpotCollider =
        &Box("GoalArea2", Vector3(X - GOAL_AREA_DEPTH, 0.0f, HALF_Y - GOAL_AREA_HALF_WIDTH),
             Vector3(X, ZONE_TOP, HALF_Y + GOAL_AREA_HALF_WIDTH), markers, nullptr, nullptr, true);
    manager.PlayerColliderMaterial = MakeMaterial("PlayerColliderMaterial", 0.4f, 0.0f);

    auto& home = Object::Create("GameTeam1", &root).AddComponent<MatchEngine::GameTeam>();
    home.TeamId = 0;
    auto& away = Object::Create("GameTeam2", &root).AddComponent<MatchEngine::GameTeam>();
    away.TeamId = 1;
    manager.GameTeam1 = &home;
    manager.GameTeam2 = &away;
    // Whichever side the user plays takes his controls through the team input listener.
    for (MatchEngine::GameTeam* side : {&home, &away}) {
        side->inputListenerFactory =
            [](int playerIndex,
               MatchEngine::GameTeam& team) -> std::unique_ptr<MatchEngine::ITeamInputListener> {
            return std::make_unique<MatchEngine::UserInput::TeamInputListener>(playerIndex, team);
        };
    }

    Engine::Physics::BoxCollider& ground =
        Box("Ground", Vector3(-ZONE_REACH * 3.0f, -1.0f, -ZONE_REACH * 3.0f),
            Vector3(X + ZONE_REACH * 3.0f, 0.0f, Y + ZONE_REACH * 3.0f), root, MakeMaterial("Grass", 0.6f, 0.0f));
    // The players' bodies are held at their height and cannot turn: the ground could never
    // push them, and its contact with each of them would be worked out every step for nothing.
    ground.GetObject().SetLayer(Engine::Physics::LayerIndex("Ground"));
    Engine::Physics::SetLayersCollide(Engine::Physics::LayerIndex("Ground"),
                                      Engine::Physics::LayerIndex(MatchEngine::Tags::PLAYER_LAYER), false);

    Materials materials{MakeMaterial("Woodwork", 0.3f, 0.6f), MakeMaterial("Net", 1.0f, 0.05f),
                        MakeMaterial("Barrier", 0.8f, 0.0f)};
    manager.goalNet1 = &BuildGoal("GoalNet1", End{0.0f, 1.0f}, materials, root);
    manager.goalNet2 = &BuildGoal("GoalNet2", End{X, -1.0f}, materials, root);
    BuildOutZones("OutZones1", End{0.0f, 1.0f}, root);
    BuildOutZones("OutZones2", End{X, -1.0f}, root);

    Object& touchlines = Object::Create("ThrowInZones", &root);
    Box("Near", Vector3(0.0f, ZONE_BOTTOM, -ZONE_REACH), Vector3(X, ZONE_TOP, -OVER_THE_LINE), touchlines,
        nullptr, "ThrowInAction", true);
    Box("Far", Vector3(0.0f, ZONE_BOTTOM, Y + OVER_THE_LINE), Vector3(X, ZONE_TOP, Y + ZONE_REACH),
        touchlines, nullptr, "ThrowInAction", true);

    BuildMatchBall(manager, root);
    BuildEventRenderers(root);

    // The celebration's camera: off until a scorer celebrates, then it drives the main camera
    // from behind and above him (created after the stadium's own rig, so it wins while on).
    Object& celebration = Object::Create("CelebrationCamera", &root);
    auto& rig = celebration.AddComponent<Engine::FollowCameraRig>();
    rig.SetOffset(Vector3(0.0f, 3.5f, -7.0f));
    rig.SetPositionDamping(0.6f);
    rig.SetAimDamping(0.25f);
    celebration.SetActive(false);
    manager.CelebrationCameraObj = &celebration;
    manager.celebrationFollowCamera = &rig;

    // The match's sounds: the events' buckets, and the crowd.
    using ::AudioManager::Public::AudioCollection;
    auto& sounds = Object::Create("MatchAudio", &root).AddComponent<Audio::MatchAudio>();
    sounds.audioCollection = Engine::ResourceStore::Get<AudioCollection>(MATCH_SOUND_COLLECTION);
    auto& crowd = Object::Create("Crowd", &root).AddComponent<CrowdAmbience>();
    crowd.audioCollection = Engine::ResourceStore::Get<AudioCollection>(CrowdAmbience::COLLECTION);
    // A bracket match's final score goes to the tournament.
    Object::Create("TournamentMatchReporter", &root).AddComponent<UI::Tournament::TournamentMatchReporter>();
    // Restarts and the end of a goal celebration cut the view behind its still.
    BuildScreenTransition(&root);
    // The walk-in and the line-up the loader plays before the match is built.
    BuildStadiumEntrance(manager, root);
    return root;
}

} // namespace

void RegisterMatchTemplate() {
    Engine::ObjectTemplates::Register(MATCH_TEMPLATE, "MatchManager", &BuildMatchTemplate);
}

} // namespace Halvex::Content
