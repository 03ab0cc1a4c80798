/*
 * Stages a looping moment of play: a full pitch, goals and lit stadium with two teams of eleven, a
 * moving ball and a broadcast camera. ShowcaseDirector computes the ball's path from game time and
 * moves the camera's focus with it, while a ShowcaseRunner on each player reads the ball's
 * position and steers, turns and animates that player. BuildShowcase wires these together with
 * plain pointers, so the ball, the focus and the player models must live as long as the components
 * that use them. Nothing here reacts to input.
 */
#include "content/scenes/ShowcaseScene.h"

#include "content/media/BallMedia.h"
#include "content/media/GoalMedia.h"
#include "content/media/PitchMedia.h"
#include "content/media/PlayerMedia.h"
#include "content/media/StadiumMedia.h"
#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/RenderSystem.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Halvex::Content {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vector3;

const PitchDimensions PITCH{};

// A place on the ground in metres: x along the pitch, z across it.
struct Spot {
    float x;
    float z;
};

// A moment of play: the home side (attacking +x) builds up through midfield, the away side
// (attacking −x) holds its shape. Goalkeeper first.
const std::array<Spot, 11> HOME_SPOTS{{{6, 30},
                                       {28, 9},
                                       {24, 23},
                                       {25, 38},
                                       {30, 52},
                                       {44, 12},
                                       {40, 26},
                                       {45.5f, 36.5f},
                                       {49, 50},
                                       {58, 22},
                                       {57, 40}}};
// The index ties the tables together: entry i here, in the names and in BuildTeam's shirt numbers
// is the same player, so a reordering has to be made in all of them.
const std::array<Spot, 11> AWAY_SPOTS{{{94, 30},
                                       {73, 12},
                                       {69, 25},
                                       {69, 37},
                                       {73, 49},
                                       {62, 15},
                                       {58, 28},
                                       {59, 40},
                                       {63, 50},
                                       {52, 21},
                                       {54, 46}}};

const std::array<const char*, 11> HOME_NAMES{"ARDEN",     "MORAVEC", "OKAFOR",   "LINDQVIST",
                                             "BRANNIGAN", "SOUSA",   "HALLORAN", "VIDMAR",
                                             "ESPINAL",   "KOWALIK", "DUMONT"};
const std::array<const char*, 11> AWAY_NAMES{"TREMAINE",   "NAKATA", "FERRO",   "OSTROWSKI",
                                             "CALLAWAY",   "RUIZ",   "ABENA",   "KESSLER",
                                             "VANTERPOOL", "IBARRA", "LOMBARDI"};

/// Skin tones from light to dark; a player takes the tone at (index mod 7) / 6.
Engine::Gradient SkinTones() {
    return Engine::Gradient({{Color{0.96f, 0.82f, 0.72f, 1}, 0.0f},
                             {Color{0.86f, 0.66f, 0.52f, 1}, 0.35f},
                             {Color{0.62f, 0.44f, 0.32f, 1}, 0.7f},
                             {Color{0.36f, 0.24f, 0.17f, 1}, 1.0f}},
                            {});
}

const std::array<Color, 5> HAIR_COLORS{Color{0.08f, 0.06f, 0.05f, 1}, Color{0.3f, 0.18f, 0.1f, 1},
                                       Color{0.55f, 0.38f, 0.2f, 1}, Color{0.82f, 0.68f, 0.42f, 1},
                                       Color{0.15f, 0.12f, 0.1f, 1}};

/// Moves one player round its place in the shape, follows the ball's side to side, and runs
/// its legs by the distance covered.
class ShowcaseRunner : public Engine::Component {
public:
    // The pointers are used without a null check in OnUpdate, so both must be set before the first
    // update.
    Object* ball = nullptr;
    Object* model = nullptr;
    Vector3 home{0.0f};
    float attackSign = 1.0f;
    float seed = 0.0f;
    bool keeper = false;
    /// The player on the ball runs just behind it.
    bool onTheBall = false;

protected:
    void OnUpdate() override {
        Engine::Transform& t = GetTransform();
        float time = static_cast<float>(Engine::Time::GameTimeAsDouble());
        Vector3 ballPos = ball->GetTransform().Position();
        Vector3 target;
        if (onTheBall) {
            // The direction is the ball's step stored at the end of the previous update. It is
            // zero before the first one and after an update in which the ball stood still; the
            // player then lines up behind the ball along its attacking direction.
            Vector3 along = Engine::Normalized(lastBallStep_);
            if (Engine::SqrMagnitude(along) == 0.0f) {
                along = Vector3(attackSign, 0, 0);
            }
            target = ballPos - along * 0.7f;
        } else {
            // The whole shape slides with the ball; each player sways on its own rhythm.
            float shift = keeper ? 0.15f : 0.45f;
            // The shape is at rest with the ball at (50, 30). With the ball at (60, 40), an
            // outfield player's target moves 4.5 m along and 2.25 m across, a keeper's only 1.5 m
            // and 0.75 m. The sway adds up to 2 m on each axis, and its two different rates keep
            // the path from being a plain circle.
            target =
                home + Vector3((ballPos.x - 50.0f) * shift, 0, (ballPos.z - 30.0f) * shift * 0.5f) +
                Vector3(std::sin(time * 0.7f + seed) * 2.0f, 0, std::cos(time * 0.55f + seed * 1.7f) * 2.0f);
        }
        Vector3 pos = t.Position();
        // Speed is capped at 7.5 m/s, so a player lags behind a faster target instead of snapping
        // to it. A zero time step gives a zero move.
        Vector3 step = Engine::MoveTowards(pos, target, 7.5f * Engine::Time::DeltaTime()) - pos;
        float moved = Engine::Magnitude(step);
        t.SetPosition(pos + step);
        // A player who is hardly moving turns to the ball instead of keeping a direction made of
        // rounding noise.
        Vector3 facing = moved > 1e-4f ? step : (ballPos - pos);
        facing.y = 0.0f;
        // With the height removed, the vector can be almost zero, for instance right at the ball,
        // and then gives no direction to look in; the old rotation stays.
        if (Engine::SqrMagnitude(facing) > 1e-6f) {
            t.SetRotation(Engine::Slerp(t.Rotation(), Engine::LookRotation(facing), 0.2f));
        }
        // The phase grows with distance and not with time, so the legs stop when the player stops
        // and their pace matches the ground covered.
        phase_ += moved * 2.6f;
        // The check avoids a division by zero when the time step is zero.
        float speed = Engine::Time::DeltaTime() > 0.0f ? moved / Engine::Time::DeltaTime() : 0.0f;
        // The stride is full from 6 m/s and half at 3 m/s; moving a tenth of the way per update
        // blends starts and stops.
        amount_ = Engine::Lerp(amount_, Engine::Clamp01(speed / 6.0f), 0.1f);
        PoseRun(*model, phase_, amount_);
        // The step has to be taken before lastBall_ is overwritten on the next line.
        lastBallStep_ = ballPos - lastBall_;
        lastBall_ = ballPos;
    }

private:
    float phase_ = 0.0f;
    float amount_ = 0.0f;
    Vector3 lastBall_{0.0f};
    Vector3 lastBallStep_{0.0f};
};

/// Moves the ball along a loop through midfield and keeps the shaders' ball position and the
/// broadcast camera's focus with it.
class ShowcaseDirector : public Engine::Component {
public:
    Object* ball = nullptr;
    Object* focus = nullptr;

protected:
    void OnUpdate() override {
        float t = static_cast<float>(Engine::Time::GameTimeAsDouble()) * 0.22f;
        // The second sine runs at twice the rate of the first, which draws a figure of eight: x
        // from 32 to 60, z from 24 to 42. One round takes 2 * pi / 0.22, about 28.6 seconds. The
        // position depends on game time alone, so it gathers no drift.
        Vector3 p(46.0f + 14.0f * std::sin(t), 0.0f, 33.0f + 9.0f * std::sin(t * 2.0f));
        ball->GetTransform().SetPosition(p);
        Vector3 spin = p - last_;
        // Without a real move there is no rolling axis, so the model keeps its rotation.
        if (Engine::SqrMagnitude(spin) > 1e-8f) {
            // The ball's root only travels; the roll goes to its first child, and a ball without
            // children just slides.
            Object* model =
                ball->GetTransform().Child(0) ? &ball->GetTransform().Child(0)->GetObject() : nullptr;
            if (model != nullptr) {
                // The axis lies flat and at right angles to the travel, so the top of the ball
                // turns forwards.
                Vector3 axis = Engine::Cross(Vector3(0, 1, 0), spin);
                // Distance over radius is the rolled angle in radians: a move of one circumference
                // gives 360 degrees.
                float degrees = Engine::Magnitude(spin) / BALL_RADIUS * Engine::RAD_TO_DEG;
                model->GetTransform().SetRotation(Engine::AngleAxis(degrees, axis) *
                                                  model->GetTransform().Rotation());
            }
        }
        last_ = p;
        // Only x follows the ball. The fixed z keeps the camera from moving in and out as the play
        // crosses the pitch.
        focus->GetTransform().SetPosition(Vector3(Engine::Clamp(p.x, 32.0f, 68.0f), 0.0f, 28.0f));
        // The ball's object sits at ground level, so the shaders get the radius as the height of
        // its centre.
        Engine::Graphics::Globals().SetVector("_BallPosition", Engine::Vector4(p.x, BALL_RADIUS, p.z, 0));
        Engine::Graphics::Globals().SetFloat("_NetsFactor", 0.0f);
    }

private:
    // Equals the path's position at time zero, so a start from there brings no sudden spin.
    Vector3 last_{46.0f, 0.0f, 33.0f};
};

// Slot 0 is the goalkeeper and takes the keeper's kit and lettering; the other ten share one
// outfield material. The slot equal to `controlled` runs with the ball and gets the marker, so -1
// selects nobody. `lookOffset` shifts the choice of skin, hair and sway, which keeps the two teams
// from being copies of each other.
void BuildTeam(Object& parent, const char* side, const KitDesc& kit, const KitDesc& keeperKit,
               const std::array<Spot, 11>& spots, const std::array<const char*, 11>& names, float attackSign,
               int lookOffset, Object& ball, int controlled) {
    auto outfield = MakeKitMaterial(kit, std::string(side) + "Kit");
    auto keeper = MakeKitMaterial(keeperKit, std::string(side) + "KeeperKit");
    Engine::Gradient skins = SkinTones();
    // Shirt numbers by slot, not in rising order: slot 7 wears 8, so the home player there is
    // named "Home8".
    static const std::array<int, 11> NUMBERS{1, 2, 4, 5, 3, 7, 6, 8, 11, 9, 10};
    for (int i = 0; i < 11; ++i) {
        int look = i + lookOffset;
        PlayerLook p;
        p.number = NUMBERS[static_cast<size_t>(i)];
        p.name = names[static_cast<size_t>(i)];
        // Stepping by 5 modulo 7 visits the tones in the order 0, 5, 3, 1, 6, 4, 2, so
        // neighbouring slots get clearly different skin and all seven tones occur before one
        // repeats.
        p.skin = skins.Evaluate(static_cast<float>((look * 5) % 7) / 6.0f);
        p.hair = HAIR_COLORS[static_cast<size_t>(look % static_cast<int>(HAIR_COLORS.size()))];
        p.hairStyle = (look * 7) % (HAIR_STYLE_COUNT + 1);
        p.lettering = i == 0 ? keeperKit.lettering : kit.lettering;
        PlayerBody body =
            BuildPlayer(std::string(side) + std::to_string(p.number), p, i == 0 ? keeper : outfield, &parent);
        const Spot& s = spots[static_cast<size_t>(i)];
        body.root->GetTransform().SetPosition(Vector3(s.x, 0, s.z));
        // The small sideways part varies by slot, so the team doesn't stand in perfectly parallel
        // lines before the runners take over the turning.
        body.root->GetTransform().SetRotation(
            Engine::LookRotation(Vector3(attackSign, 0, 0.3f * std::sin(i * 1.3f))));
        auto& runner = body.root->AddComponent<ShowcaseRunner>();
        runner.ball = &ball;
        runner.model = body.model;
        runner.home = Vector3(s.x, 0, s.z);
        runner.attackSign = attackSign;
        // Derived from the look, so teammates sway out of step with each other.
        runner.seed = static_cast<float>(look) * 1.37f;
        runner.keeper = i == 0;
        runner.onTheBall = i == controlled;
        if (i == controlled) {
            BuildControlMarker(Color{0.25f, 0.85f, 1.0f, 1}, body.root);
        }
    }
}

} // namespace

KitDesc ShowcaseHomeKit() {
    KitDesc k;
    k.shirt = Color{0.78f, 0.06f, 0.09f, 1};
    k.trim = Color{0.98f, 0.98f, 0.98f, 1};
    k.shorts = Color{0.97f, 0.97f, 0.97f, 1};
    k.socks = Color{0.78f, 0.06f, 0.09f, 1};
    k.lettering = Color{1, 1, 1, 1};
    k.pattern = KitPattern::Plain;
    return k;
}

KitDesc ShowcaseAwayKit() {
    KitDesc k;
    k.shirt = Color{0.98f, 0.8f, 0.05f, 1};
    k.trim = Color{0.05f, 0.15f, 0.45f, 1};
    k.shorts = Color{0.05f, 0.15f, 0.45f, 1};
    k.socks = Color{0.98f, 0.8f, 0.05f, 1};
    k.lettering = Color{0.05f, 0.15f, 0.45f, 1};
    k.pattern = KitPattern::Plain;
    return k;
}

std::string ShowcaseSceneName(DayTime time) {
    switch (time) {
    case DayTime::Morning:
        return "Showcase/Morning";
    case DayTime::Afternoon:
        return "Showcase/Afternoon";
    case DayTime::Night:
        return "Showcase/Night";
    }
    // Reached only by a value outside the enumerators; the bare name is a registered scene too.
    return "Showcase";
}

void BuildShowcase(Engine::Scene& /*scene*/, DayTime time) {
    Object& root = Object::Create("Showcase");
    BuildPitch(PITCH, &root);
    const PitchMarkings marks = MarkingsFor(PITCH);
    GoalDesc goal;
    // The frame takes its size from the markings, so the posts agree with the lines painted for
    // the same pitch.
    goal.width = marks.goalWidth;
    goal.height = marks.goalHeight;
    // The last vector points away from the pitch: -x at the left end, +x at the right.
    BuildGoal("GoalLeft", goal, Vector3(0, 0, PITCH.width * 0.5f), Vector3(-1, 0, 0), &root);
    BuildGoal("GoalRight", goal, Vector3(PITCH.length, 0, PITCH.width * 0.5f), Vector3(1, 0, 0), &root);
    Stadium stadium = BuildStadium(PITCH, &root);
    Object& lights = Object::Create("Lighting", &root);
    // The stadium has to exist by now, because the lighting takes its lamp material and one spot
    // per lamp bank from it.
    ApplyTimeOfDay(time, stadium, &lights);

    Object& ball = BuildBall(&root);
    ball.GetTransform().SetPosition(Vector3(46, 0, 33));
    Object& players = Object::Create("Players", &root);
    KitDesc homeKeeper;
    homeKeeper.shirt = Color{0.45f, 0.2f, 0.55f, 1};
    homeKeeper.trim = Color{0.1f, 0.1f, 0.1f, 1};
    homeKeeper.shorts = Color{0.1f, 0.1f, 0.1f, 1};
    homeKeeper.socks = homeKeeper.shirt;
    homeKeeper.pattern = KitPattern::Hoops;
    KitDesc awayKeeper;
    awayKeeper.shirt = Color{0.12f, 0.12f, 0.13f, 1};
    awayKeeper.trim = Color{0.6f, 0.6f, 0.6f, 1};
    awayKeeper.shorts = awayKeeper.shirt;
    awayKeeper.socks = awayKeeper.shirt;
    awayKeeper.pattern = KitPattern::Sash;
    // Home slot 7 starts at (45.5, 36.5), close to the ball's start at (46, 33), and is the one on
    // the ball; the away side has no such player.
    BuildTeam(players, "Home", ShowcaseHomeKit(), homeKeeper, HOME_SPOTS, HOME_NAMES, 1.0f, 0, ball, 7);
    BuildTeam(players, "Away", ShowcaseAwayKit(), awayKeeper, AWAY_SPOTS, AWAY_NAMES, -1.0f, 3, ball, -1);

    // The broadcast camera high on the main stand follows the play along the touchline.
    Object& focus = Object::Create("CameraFocus", &root);
    focus.GetTransform().SetPosition(Vector3(46, 0, 28));
    Object& cameraObject = Object::Create("MainCamera", &root);
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(Vector3(46, 21, -22));
    cameraObject.GetTransform().LookAt(Vector3(46, 0, 28));
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(40.0f);
    camera.SetClipPlanes(0.5f, 1200.0f);
    auto& rig = cameraObject.AddComponent<Engine::FollowCameraRig>();
    rig.SetCamera(&camera);
    rig.SetFollowTarget(&focus);
    rig.SetLookAtTarget(&focus);
    // The focus at (46, 0, 28) plus this offset is (46, 21, -22), the position set on the camera
    // above. The view therefore starts at rest instead of easing in; a change to one of the three
    // needs the others adjusted.
    rig.SetOffset(Vector3(0, 21, -50));
    rig.SetPositionDamping(1.2f);
    rig.SetAimDamping(0.4f);

    auto& director = root.AddComponent<ShowcaseDirector>();
    // Both pointers are used unchecked on every update, so they are filled in as soon as the
    // component is added.
    director.ball = &ball;
    director.focus = &focus;
}

} // namespace Halvex::Content
