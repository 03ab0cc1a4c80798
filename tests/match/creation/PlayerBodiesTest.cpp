// The bodies of a match built from the shipped templates: a field player, a keeper, the referee
// and a linesman each carry the head look, the label, the build, the keeper's hands, the flag
// and the foot shadows, and those parts act: the head turns to the ball, the label shows the
// name and the offside marker, the keeper's hands go to the ball he catches, the ball's
// dribble animation follows its holder.

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/database/PlayerEntry.h"
#include "match/GameTeam.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/balls/Ball.h"
#include "players/PlayerBase.h"
#include "players/playercontroller/CodeBasedController.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/playercontroller/PlayerUI.h"
#include "players/playercontroller/PlayerWeight.h"
#include "players/referee/AbstractReferee.h"
#include "presentation/graphics/DirtRenderer.h"
#include "presentation/graphics/FootShadowRenderer.h"
#include "presentation/graphics/HeadLook.h"
#include "presentation/graphics/IKController.h"
#include "presentation/graphics/ShadowRenderer.h"
#include "presentation/graphics/GraphicLoaders.h"
#include "tests/match/creation/CreationFixture.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Engine::HumanBone;
using Engine::Object;
using Engine::Vector3;
using Players::PlayerBase;
using Players::PlayerController::CodeBasedController;
using Players::PlayerController::PlayerAnimator;
using Players::PlayerController::PlayerUI;

// Drops the height so that directions can be compared as headings on the ground. The result is not
// normalised: a tilted vector comes out shorter.
Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// Every test here starts from a match that is already built and has run a few steps. The static
// helpers lead from a player to his body, its model, and the animators and label on them, so the
// tests can look at the parts directly.
class PlayerBodies : public CreationFixture {
protected:
    // `what` is more than a label for failures: the parts test compares it with "keeper" and
    // "linesman" to decide which parts must be on, so a changed text changes what is expected.
    struct Body {
        const char* what;
        PlayerBase* player;
    };

    // The base set-up comes first, then the match is built, and the five steps let the new bodies
    // update before a test reads them.
    void SetUp() override {
        CreationFixture::SetUp();
        Create();
        Step(5);
    }

    // The first keeper in the side's list, or null when it has none.
    PlayerBase* Keeper(const GameTeam& side) const {
        for (PlayerBase* p : side.GamePlayers()) {
            if (p->matchPlayer->IsGK()) {
                return p;
            }
        }
        return nullptr;
    }
    PlayerBase* FieldPlayer(const GameTeam& side) const {
        for (PlayerBase* p : side.GamePlayers()) {
            if (!p->matchPlayer->IsGK()) {
                return p;
            }
        }
        return nullptr;
    }
    /// A field player, a keeper, the referee and the near linesman.
    std::vector<Body> Bodies() const {
        // Index 1 is the referee and 0 and 2 are the linesmen. at() throws when the list is
        // shorter, instead of reading past its end.
        return {{"field player", FieldPlayer(*manager->GameTeam1)},
                {"keeper", Keeper(*manager->GameTeam1)},
                {"referee", manager->Referees.at(1)},
                {"linesman", manager->Referees.at(0)}};
    }

    // The model hangs below the player's `body` object. These helpers dereference what they find,
    // so they suit only parts that a body must have; Label returns a pointer, so its absence can
    // be asserted.
    static Object& Root(PlayerBase& p) { return *p.body.Get(); }
    static Object& Model(PlayerBase& p) { return *Root(p).FindChild("Model"); }
    static Engine::Animator& Skeletal(PlayerBase& p) { return *Model(p).GetComponent<Engine::Animator>(); }
    static PlayerAnimator& Companion(PlayerBase& p) { return *Root(p).GetComponent<PlayerAnimator>(); }
    static PlayerUI* Label(PlayerBase& p) { return Root(p).GetComponentInChildren<PlayerUI>(true); }
    // Searches depth first, starting with `under` itself, and returns the first match. With two
    // objects of one name, the one in the earlier child's branch wins.
    static Object* Find(Object& under, const std::string& name) {
        if (under.Name() == name) {
            return &under;
        }
        for (int i = 0; i < under.ChildCount(); ++i) {
            if (Object* found = Find(*under.Child(i), name)) {
                return found;
            }
        }
        return nullptr;
    }
    static Vector3 BonePosition(PlayerBase& p, HumanBone bone) {
        return Skeletal(p).BoneTransform(bone)->Position();
    }
};

TEST_F(PlayerBodies, EveryBodyCarriesItsParts) {
    for (const Body& b : Bodies()) {
        SCOPED_TRACE(b.what);
        // An assertion that ends the test, because everything below dereferences the player.
        ASSERT_NE(nullptr, b.player);
        PlayerBase& p = *b.player;
        auto* headLook = Model(p).GetComponent<Graphics::HeadLook>();
        ASSERT_NE(nullptr, headLook) << "the head look sits on the animated model";
        EXPECT_NE(nullptr, Skeletal(p).BoneTransform(HumanBone::Head));

        PlayerUI* label = Label(p);
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(p.matchPlayer->Player->Name, label->GetName());
        EXPECT_NE(nullptr, label->GetObject().GetComponent<Engine::Animator>());
        EXPECT_NE(nullptr, label->GetObject().FindChild("Name"));
        EXPECT_NE(nullptr, label->GetObject().FindChild("Offside"));
        bool listed = false;
        // Looks for this very label by address, so another player's label with the same name does
        // not count.
        for (const PlayerUI* member : PlayerUI::Members()) {
            listed = listed || member == label;
        }
        EXPECT_TRUE(listed);

        EXPECT_NE(nullptr, Root(p).GetComponentInChildren<Players::PlayerController::PlayerWeight>(true));

        Graphics::IKController* hands = Companion(p).GKIKController();
        ASSERT_NE(nullptr, hands);
        // Compared as bools, so it fails both when the keeper's hands are off and when someone
        // else's are on. The controller itself must exist on every body, as the assertion above
        // demands.
        EXPECT_EQ(std::string(b.what) == "keeper", hands->IsEnabled()) << "only the keeper's hands reach";

        Object* flag = Find(Model(p), "RefereeFlag");
        ASSERT_NE(nullptr, flag);
        // The flag object is part of every model and is only switched. In the tree it counts as
        // active only if its parents are active too.
        EXPECT_EQ(std::string(b.what) == "linesman", flag->IsActiveInTree())
            << "only a linesman raises a flag";

        for (const char* shadow : {"FootLShadow", "FootRShadow"}) {
            Object* s = Find(Model(p), shadow);
            ASSERT_NE(nullptr, s) << shadow;
            EXPECT_TRUE(s->IsActiveInTree()) << shadow;
            EXPECT_NE(nullptr, s->GetComponent<Engine::MeshRenderer>()) << shadow;
        }
    }
    // Both linesmen wave the flag.
    EXPECT_TRUE(Find(Model(*manager->Referees.at(2)), "RefereeFlag")->IsActiveInTree());
}

TEST_F(PlayerBodies, TheBuildWidensTheLimbsOfTallerPlayers) {
    PlayerBase* tall = nullptr;
    PlayerBase* small = nullptr;
    // One pass finds both extremes. The strict comparisons keep the first of several players with
    // equal height.
    for (PlayerBase* p : MatchManager::AllPlayers) {
        const int h = p->matchPlayer->Player->height;
        if (tall == nullptr || h > tall->matchPlayer->Player->height) {
            tall = p;
        }
        if (small == nullptr || h < small->matchPlayer->Player->height) {
            small = p;
        }
    }
    // With equal heights the builds could not be told apart, and the strict comparisons below
    // would prove nothing.
    ASSERT_LT(small->matchPlayer->Player->height, tall->matchPlayer->Player->height);
    for (HumanBone bone : {HumanBone::LeftUpperLeg, HumanBone::RightUpperArm}) {
        const Vector3 wide = Skeletal(*tall).BoneTransform(bone)->LocalScale();
        const Vector3 narrow = Skeletal(*small).BoneTransform(bone)->LocalScale();
        // x and z are the limb's thickness and must grow with height; y runs along the bone and
        // stays 1 even for the tallest.
        EXPECT_GT(wide.x, narrow.x);
        EXPECT_GT(wide.z, narrow.z);
        EXPECT_FLOAT_EQ(1.0f, wide.y) << "the limb keeps its length";
    }
}

TEST_F(PlayerBodies, TheHeadTurnsToTheBallNoMoreThanFortyDegrees) {
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::NotPlaying); // nothing else aims the heads
    Balls::Ball& ball = *manager->ball.Get();
    for (const Body& b : Bodies()) {
        SCOPED_TRACE(b.what);
        PlayerBase& p = *b.player;
        // The heading is read from the code-based controller, so a body driven by another kind
        // ends the test here.
        auto* body = dynamic_cast<CodeBasedController*>(p.PlayerController());
        ASSERT_NE(nullptr, body);
        const Vector3 forward = Flat(body->Forward());
        // A quarter turn about the up axis: a forward of (0, 0, 1) becomes (1, 0, 0), the body's
        // right.
        const Vector3 right = Flat(Engine::Rotate(Engine::AngleAxis(90.0f, Vector3(0, 1, 0)), forward));
        ball.GetTransform().SetPosition(p.Position() + right * 8.0f);
        // The look is asked for again before each of 20 steps, which gives the head time to reach
        // its limit.
        for (int i = 0; i < 20; ++i) {
            p.PlayerController()->SetHeadLook(0.1f, ball.Position(), 1.0f);
            Step();
        }
        const Vector3 head = Flat(Skeletal(p).BoneTransform(HumanBone::Head)->Forward());
        // The ball lies 90 degrees to the right, yet the head may stop only between 34 and 46. The
        // angle is signed, so a head turned just as far to the left fails.
        EXPECT_NEAR(40.0f, Engine::SignedAngle(forward, head, Vector3(0, 1, 0)), 6.0f)
            << "the head turns toward the ball on the right, as far as it may";
    }
}

TEST_F(PlayerBodies, TheLabelShowsTheNameAndTheOffsideMarker) {
    for (const Body& b : Bodies()) {
        SCOPED_TRACE(b.what);
        PlayerBase& p = *b.player;
        PlayerUI& label = *Label(p);
        Object& name = *label.GetObject().FindChild("Name");
        Object& offside = *label.GetObject().FindChild("Offside");
        // Switched off first, so that the name seen later is known to come from SetUI(true) and
        // not from the state the match began with.
        p.PlayerController()->SetUI(false);
        Step(2);
        EXPECT_FALSE(name.IsActiveInTree());

        p.PlayerController()->SetUI(true);
        Step(2);
        EXPECT_TRUE(name.IsActiveInTree());
        EXPECT_EQ(p.matchPlayer->Player->Name, label.GetName());
        auto* strip = name.GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(nullptr, strip);
        // The strip's texture must belong to a live render target, which shows that there is a
        // picture behind the name and not just an active object.
        EXPECT_TRUE(strip->GetMaterial(0)->MainTexture().OwnedTarget().IsAlive()) << "the name is drawn";

        // The test sets only the flag on the player; the label has to pick it up by itself within
        // the two steps.
        p.CaughtInOffside = true;
        Step(2);
        EXPECT_TRUE(offside.IsActiveInTree());
        p.CaughtInOffside = false;
        p.PlayerController()->SetUI(false);
        Step(2);
        EXPECT_FALSE(offside.IsActiveInTree());
        EXPECT_FALSE(name.IsActiveInTree());
    }
}

TEST_F(PlayerBodies, TheKeepersHandsGoToTheBallHeCatches) {
    Balls::Ball& ball = *manager->ball.Get();
    // The keeper of the side that does not kick off, so the catch is no back pass.
    const GameTeam* kickingOff = ball.HolderPlayer != nullptr ? ball.HolderPlayer->team : nullptr;
    // With GameTeam1 kicking off this is GameTeam2. In the other cases, also when nobody holds the
    // ball and the pointer is null, it is GameTeam1.
    const GameTeam& side = kickingOff == manager->GameTeam1.Get() ? *manager->GameTeam2 : *manager->GameTeam1;
    PlayerBase& keeper = *Keeper(side);
    Graphics::IKController& hands = *Companion(keeper).GKIKController();
    // The larger of the two distances, so an upper bound on it holds for both hands at once.
    const auto handsToBall = [&] {
        return std::max(Engine::Distance(BonePosition(keeper, HumanBone::LeftHand), ball.Position()),
                        Engine::Distance(BonePosition(keeper, HumanBone::RightHand), ball.Position()));
    };

    // The kick-off taker may still have the ball, so it is freed before it is moved and handed
    // over. It is put 0.6 in front of the keeper and 1 up, within reach of his arms.
    ball.Release();
    ball.GetTransform().SetPosition(keeper.Position() + Flat(keeper.Rotation() * Vector3(0, 0, 1)) * 0.6f +
                                    Vector3(0, 1.0f, 0));
    ball.Hold(&keeper);
    manager->MatchFlags =
        static_cast<std::uint32_t>(MatchStatus::Playing); // a held ball follows in play only
    ASSERT_TRUE(keeper.IsGKUntouchable) << JoinLines(LogLines());
    // Measured before any step has run. Without this starting gap, the later limit of 0.25 could
    // be met by hands that never moved.
    EXPECT_GT(handsToBall(), 0.4f) << "the arms hang before the catch";
    Step(40);
    ASSERT_EQ(&keeper, ball.HolderPlayer) << "he still holds it";
    // The reach has blended in fully after 40 steps of holding; after the release below, the same
    // number of steps must bring it back to 0.
    EXPECT_NEAR(1.0f, hands.GetFloat(), 1e-3f);
    EXPECT_LT(handsToBall(), 0.25f) << "both hands on the ball";

    ball.Release();
    Step(40);
    EXPECT_NEAR(0.0f, hands.GetFloat(), 1e-3f);
}

TEST_F(PlayerBodies, TheBallsDribbleFollowsItsHolder) {
    // Frozen, so only the test moves the holder's legs.
    manager->MatchFlags = static_cast<std::uint32_t>(MatchStatus::NotPlaying);
    Balls::Ball& ball = *manager->ball.Get();
    Object* model = ball.ballAssetPoint.Get();
    ASSERT_NE(nullptr, model);
    // The drawn ball, as the match's loader makes it once the match is built.
    Engine::Task<void> drawn = Graphics::GraphicLoaders::Current()->ballLoader->LoadRandomBall();
    // The ball is loaded by a task that finishes over the following steps, so its animator can be
    // looked up only once the task is done.
    ASSERT_TRUE(RunUntil([&] { return drawn.IsDone(); }, 10));
    auto* dribble = model->GetComponentInChildren<Engine::Animator>(true);
    ASSERT_NE(nullptr, dribble) << "the drawn ball has its own animator";
    // The ball's animator is read and written under the same parameter name that the player's
    // animator class defines.
    const char* speed = PlayerAnimator::BALL_DRIBBLE_SPEED_ANIMATOR_FLOAT_NAME;
    // The kick-off taker holds it.
    ASSERT_NE(nullptr, ball.HolderPlayer);
    PlayerBase& holder = *ball.HolderPlayer;
    PlayerAnimator& legs = Companion(holder);
    // Both values are set on the holder's animator, and the step then has to carry them over to
    // the ball's own animator.
    legs.SetBool(Players::PlayerAnimatorVariable::IsHoldingBall, true);
    legs.SetFloat(Players::PlayerAnimatorVariable::MoveSpeed, 2.5f);
    Step();
    // The speed is not copied as it is: a run of 2.5 must give a dribble of 2.0.
    EXPECT_NEAR(2.0f, dribble->GetFloat(speed), 1e-4f) << "the touches follow the run";

    // A value that is neither the 2.0 from before nor the 0 expected next, so the zero below can
    // only come from the step after the release.
    dribble->SetFloat(speed, 3.0f);
    legs.SetBool(Players::PlayerAnimatorVariable::IsHoldingBall, false);
    ball.Release();
    Step();
    EXPECT_EQ(0.0f, dribble->GetFloat(speed)) << "a loose ball is not dribbled";
}

TEST_F(PlayerBodies, TheEventRenderersHaveTheirPools) {
    auto* dirt = Graphics::DirtRenderer::Current();
    auto* feet = Graphics::FootShadowRenderer::Current();
    auto* shadows = Graphics::ShadowRenderer::Current();
    ASSERT_NE(nullptr, dirt);
    ASSERT_NE(nullptr, feet);
    ASSERT_NE(nullptr, shadows);
    // The first pool of each of the three renderers must exist, hold something, and report a size
    // that agrees with its list of members.
    for (auto* pool : {dirt->PoolOf(0), feet->PoolOf(0), shadows->PoolOf(0)}) {
        ASSERT_NE(nullptr, pool);
        EXPECT_GT(pool->Size(), 0);
        EXPECT_EQ(static_cast<std::size_t>(pool->Size()), pool->Members().size());
    }
    // Beyond having a pool, these two must also be able to hand out an object from it.
    EXPECT_NE(nullptr, feet->Get());
    EXPECT_NE(nullptr, shadows->Get());
    EXPECT_NE(nullptr, dirt->camera.Get());
}

} // namespace
} // namespace Halvex::Tests
