#include "content/templates/EntranceBuilder.h"

#include "content/media/FlagMedia.h"
#include "content/media/PlayerMedia.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "match/MatchManager.h"
#include "players/PlayerAnimatorVariable.h"
#include "players/playercontroller/CodeBasedController.h"
#include "players/playercontroller/PlayerGraphic.h"
#include "ui/matchthemes/entrance/DynamicTeamApplier.h"
#include "ui/matchthemes/entrance/StadiumEntraceCo.h"
#include "ui/matchthemes/entrance/StandingIntroCo.h"

#include <string>
#include <vector>

namespace Halvex::Content {

namespace {

using Engine::Object;
using Engine::Vector3;

constexpr const char* WALK_CONTROLLER = "Animation/WalkInController";
constexpr const char* LINE_UP_CONTROLLER = "Animation/IntroController";
constexpr float X = static_cast<float>(MATCH_PITCH_LENGTH);
/// Where the files come out (the near touchline, at the halfway line) and how far apart.
constexpr float TUNNEL_Z = -3.0f;
constexpr float FILE_GAP = 1.6f;
constexpr float WALKER_GAP = 1.4f;
/// The line-up: its distance in from the near touchline, the gap between players, and the gap
/// between the two sides.
constexpr float LINE_UP_Z = 8.0f;
constexpr float LINE_UP_GAP = 1.1f;
constexpr float SIDES_GAP = 2.0f;
/// The flags: pole height and the cloth's size (m).
constexpr float POLE_HEIGHT = 3.2f;
constexpr float FLAG_WIDTH = 1.8f;
constexpr float FLAG_HEIGHT = 1.2f;

using MatchEngine::Players::PlayerAnimatorVariable;
using MatchEngine::Players::PlayerController::MovementType;

/// How fast play eases a player's locomotion blend towards where he is heading (a second's share).
constexpr float LOCOMOTION_BLEND_RATE = 4.0f;

int ParameterHash(PlayerAnimatorVariable v) {
    return Engine::Animator::Hash(Engine::EnumName(v));
}

/// Walks its file forward (+z) while it is shown, from where it stands each time it is shown
/// again. The walkers' "Vertical" eases from standing to play's relaxed-walk share, where their
/// controller plays the walk clip, and the file's pace follows the same share: setting off, the
/// body is only as fast as the legs. Both go by game time, as the walkers' animators do, so the
/// feet keep to the ground whatever the time scale.
class EntranceWalk : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Animator>> walkers;

protected:
    void OnCreate() override { start_ = GetObject().GetTransform().LocalPosition(); }
    void OnEnable() override {
        GetObject().GetTransform().SetLocalPosition(start_);
        share_ = 0.0f;
        for (const auto& walker : walkers) {
            if (Engine::Animator* a = walker.Get()) {
                a->SetFloat(vertical_, 0.0f);
            }
        }
    }
    void OnUpdate() override {
        const float dt = Engine::Time::DeltaTime();
        const float walk =
            MatchEngine::Players::PlayerController::CodeBasedController::MovementShare(MovementType::Relax);
        share_ = Engine::Lerp(share_, walk, Engine::Clamp01(LOCOMOTION_BLEND_RATE * dt));
        Engine::Transform& t = GetObject().GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vector3(0.0f, 0.0f, ENTRANCE_WALK_SPEED * (share_ / walk) * dt));
        for (const auto& walker : walkers) {
            if (Engine::Animator* a = walker.Get()) {
                a->SetFloat(vertical_, share_);
            }
        }
    }

private:
    Vector3 start_{};
    float share_ = 0.0f;
    int vertical_ = ParameterHash(PlayerAnimatorVariable::Vertical);
};

/// One showcase player: the drawn player with its graphic (dressed by the kit applier) and an
/// animator playing `controller`.
Engine::Animator& Showcase(const std::string& name, bool awaySide, const char* controller, const Vector3& at,
                           float yawDegrees, Object& parent) {
    PlayerBody drawn = BuildPlayer(name, TemplateLook(), nullptr, &parent);
    Object& root = *drawn.root;
    root.GetTransform().SetLocalPosition(at);
    root.GetTransform().SetLocalEulerAngles(Vector3(0.0f, yawDegrees, 0.0f));
    auto& animator = drawn.model->AddComponent<Engine::Animator>(
        Engine::ResourceStore::Get<Engine::AnimatorController>(controller));
    auto& graphic = root.AddComponent<MatchEngine::Players::PlayerController::PlayerGraphic>();
    graphic.SetBodyRenderer(drawn.body);
    std::vector<Engine::Renderer*> hair(drawn.hair.begin(), drawn.hair.end());
    graphic.SetHairRenderers(hair);
    auto& applier = root.AddComponent<UI::MatchThemes::DynamicTeamApplier>();
    applier.playerGraphic = &graphic;
    applier.IsOppopent = awaySide;
    return animator;
}

/// A flag on a pole at `at`; the cloth is the returned renderer's part.
Engine::SkinnedMeshRenderer& Flag(const char* name, const Vector3& at, Object& parent) {
    Object& pole = Object::Create(name, &parent);
    pole.GetTransform().SetLocalPosition(at);
    Engine::MeshBuilder stick(std::string(name) + "Pole");
    stick.AddCylinder(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, POLE_HEIGHT, 0.0f), 0.04f, 0.03f, 8, true);
    auto white = Engine::Material::Create(Engine::BuiltinShaders::LIT, "FlagPole");
    white->SetMainColor(Engine::Color{0.9f, 0.9f, 0.9f, 1.0f});
    pole.AddComponent<Engine::MeshRenderer>(stick.Build(), white);

    Object& cloth = Object::Create("Cloth", &pole);
    Engine::MeshBuilder sheet(std::string(name) + "Cloth");
    // Flying along the line-up, seen face on from the main stand; the two flags out of step.
    const float phase = at.x < 0.0f ? 0.0f : 2.1f;
    AddFlagCloth(sheet, Vector3(0.0f, POLE_HEIGHT, 0.0f), Vector3(1.0f, 0.0f, 0.0f), FLAG_WIDTH, FLAG_HEIGHT, phase);
    auto& renderer = cloth.AddComponent<Engine::SkinnedMeshRenderer>();
    renderer.AddPart(cloth, sheet.Build());
    renderer.SetSharedMaterial(0, FlagMaterial("Flag"));
    return renderer;
}

} // namespace

void BuildStadiumEntrance(MatchEngine::MatchManager& manager, Object& root) {
    Object& entranceObject = Object::Create("Entrance", &root);
    auto& entrance = entranceObject.AddComponent<UI::MatchThemes::StadiumEntraceCo>();

    Object& walk = Object::Create("WalkIntro", &entranceObject);
    walk.GetTransform().SetLocalPosition(Vector3(X * 0.5f, 0.0f, TUNNEL_Z));
    auto& walking = walk.AddComponent<EntranceWalk>();
    for (int side = 0; side < 2; ++side) {
        const float across = (side == 0 ? -0.5f : 0.5f) * FILE_GAP;
        for (int i = 0; i < ENTRANCE_PLAYERS_PER_SIDE; ++i) {
            walking.walkers.emplace_back(
                &Showcase((side == 0 ? "HomeWalker" : "AwayWalker") + std::to_string(i), side == 1, WALK_CONTROLLER,
                          Vector3(across, 0.0f, -WALKER_GAP * static_cast<float>(i)), 0.0f, walk));
        }
    }

    Object& line = Object::Create("StandingIntro", &entranceObject);
    line.GetTransform().SetLocalPosition(Vector3(X * 0.5f, 0.0f, LINE_UP_Z));
    auto& poses = line.AddComponent<UI::MatchThemes::StandingIntroCo>();
    const float sideWidth = LINE_UP_GAP * static_cast<float>(ENTRANCE_PLAYERS_PER_SIDE - 1);
    for (int side = 0; side < 2; ++side) {
        const float first = side == 0 ? -(SIDES_GAP * 0.5f + sideWidth) : SIDES_GAP * 0.5f;
        for (int i = 0; i < ENTRANCE_PLAYERS_PER_SIDE; ++i) {
            poses.PlayerAnims.emplace_back(&Showcase(
                (side == 0 ? "HomeLineUp" : "AwayLineUp") + std::to_string(i), side == 1, LINE_UP_CONTROLLER,
                Vector3(first + LINE_UP_GAP * static_cast<float>(i), 0.0f, 0.0f), 180.0f, line));
        }
    }
    const float flagAt = SIDES_GAP * 0.5f + sideWidth + 2.0f;
    entrance.TeamFlag1 = &Flag("TeamFlag1", Vector3(-flagAt - FLAG_WIDTH, 0.0f, 0.5f), line);
    entrance.TeamFlag2 = &Flag("TeamFlag2", Vector3(flagAt, 0.0f, 0.5f), line);

    entrance.WalkIntro = &walk;
    entrance.StandingIntro = &line;
    walk.SetActive(false);
    line.SetActive(false);
    entranceObject.SetActive(false);
    manager.Entrance = &entrance;
}

} // namespace Halvex::Content
