// The player presentation helpers: head look-at limits and easing, the keeper's hand weight
// tween, and text rendered into textures.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "presentation/graphics/HeadLook.h"
#include "presentation/graphics/IKController.h"
#include "presentation/graphics/TextCreator.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Halvex::Tests {
namespace {

using Halvex::Graphics::HeadLook;
using Halvex::Graphics::IKController;
using Halvex::Graphics::TextCreator;

// Compares each axis separately, so a failure names the one that is off.
void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class HeadLookTest : public HeadlessWorld {
protected:
    /// A head at (1, 1.7, 2) facing +z, its look point already settled 2 m ahead.
    HeadLook& MakeHead() {
        Engine::Object& model = Make("Model");
        model.GetTransform().SetPosition(HEAD);
        HeadLook& look = model.AddComponent<HeadLook>();
        // A full second is more than the point needs to settle, and the zero weight target leaves
        // the weight at 0, so each test starts from known values.
        look.SetTarget(1.0f, HEAD + Engine::Vector3(0, 0, 5), 0.0f);
        return look;
    }
    static inline const Engine::Vector3 HEAD{1.0f, 1.7f, 2.0f};
};

TEST_F(HeadLookTest, TheHeadTurnsAtMostFortyDegrees) {
    // The look point lies 2 m from the head, so at the limit it is about 1.286 m to the side and
    // 1.532 m ahead.
    const float s = std::sin(40.0f * Engine::DEG_TO_RAD) * 2.0f;
    const float c = std::cos(40.0f * Engine::DEG_TO_RAD) * 2.0f;
    struct Case {
        const char* what;
        Engine::Vector3 target;
        Engine::Vector3 lookPoint; // relative to the head
    };
    // Targets are world positions and only their horizontal direction counts. "far right" is (10,
    // -1.7, 0) from the head, which is 90 degrees, so it is held at 40 with no height. "twenty
    // degrees right" is within the limit and keeps its angle, although its target is well above
    // the head.
    const Case cases[] = {
        {"straight ahead", {1, 0, 30}, {0, 0, 2}},
        {"far right", {11, 0, 2}, {s, 0, c}},
        {"far left", {-9, 0, 2}, {-s, 0, c}},
        {"straight behind: the signed angle's side", {1, 0, -10}, {s, 0, c}},
        {"twenty degrees right",
         {1 + 10 * std::sin(20 * Engine::DEG_TO_RAD), 5, 2 + 10 * std::cos(20 * Engine::DEG_TO_RAD)},
         {2 * std::sin(20 * Engine::DEG_TO_RAD), 0, 2 * std::cos(20 * Engine::DEG_TO_RAD)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new head for each case, so that the point eases from straight ahead and not from the
        // previous case's result.
        HeadLook& look = MakeHead();
        look.SetTarget(0.1f, c.target, 1.0f);
        ExpectNear(look.Target(), HEAD + c.lookPoint);
        Engine::Destroy(&look.GetObject());
    }
}

TEST_F(HeadLookTest, ATenthOfASecondMovesThePointAllTheWayAndTheWeightATenth) {
    HeadLook& look = MakeHead();
    // The target is 90 degrees to the right, so the point ends at the 40 degree limit, where the
    // next call starts.
    look.SetTarget(0.1f, HEAD + Engine::Vector3(10, 0, 0), 1.0f);
    EXPECT_NEAR(look.Weight(), 0.1f, 1e-6f);
    look.SetTarget(0.05f, HEAD + Engine::Vector3(0, 0, 10), 1.0f);
    // Half way back from the 40° point toward straight ahead.
    const float s = std::sin(40.0f * Engine::DEG_TO_RAD) * 2.0f;
    const float c = std::cos(40.0f * Engine::DEG_TO_RAD) * 2.0f;
    // The point moves along the straight line between the two positions, not along the arc: about
    // (0.643, 0, 1.766), which is a little under 2 m from the head.
    ExpectNear(look.Target(), HEAD + Engine::Vector3(s * 0.5f, 0, (c + 2.0f) * 0.5f));
    // The weight closes a share of the remaining gap equal to the delta: 0.1 + 0.9 * 0.05 = 0.145.
    EXPECT_NEAR(look.Weight(), 0.1f + 0.9f * 0.05f, 1e-6f);
}

TEST_F(HeadLookTest, NearZeroDirectionsGiveNoNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // With height left out, the first two directions have no length and the third almost none, so
    // normalizing them without a check would divide by zero or nearly so.
    const Engine::Vector3 targets[] = {
        HEAD,                                     // the head itself
        HEAD + Engine::Vector3(0, 3, 0),          // straight above
        HEAD + Engine::Vector3(1e-7f, 0, -1e-7f), // a hair's breadth away
    };
    for (const Engine::Vector3& t : targets) {
        HeadLook& look = MakeHead();
        look.SetTarget(0.1f, t, 1.0f);
        EXPECT_TRUE(Engine::IsFinite(look.Target()));
        EXPECT_TRUE(Engine::IsFinite(look.Weight()));
        Engine::Destroy(&look.GetObject());
    }
    HeadLook& look = MakeHead();
    const Engine::Vector3 settled = look.Target();
    // Each call has one bad argument: the delta, then the target, then the weight. The whole call
    // must be dropped, because a NaN taken into an eased value would stay there. The valid targets
    // would have moved the point, so finding it still settled shows that nothing was applied.
    look.SetTarget(nan, HEAD + Engine::Vector3(5, 0, 0), 1.0f);
    look.SetTarget(0.1f, Engine::Vector3(inf, 0, 0), 1.0f);
    look.SetTarget(0.1f, HEAD + Engine::Vector3(5, 0, 0), nan);
    ExpectNear(look.Target(), settled);
    EXPECT_EQ(look.Weight(), 0.0f);
}

class IKControllerTest : public HeadlessWorld {};

TEST_F(IKControllerTest, LerpToEasesTheWeightAndARestartStartsFromWhereItIs) {
    IKController& ik = Make("Keeper").AddComponent<IKController>();
    ik.curveSpeed = 2.0f; // half a second from one end to the other
    ik.LerpTo(1.0f);
    EXPECT_TRUE(ik.IsChanging());
    // Half of the sweep's time. The bounds are wide because the test fixes the duration and not
    // the exact shape of the easing.
    RunFor(0.25);
    const float midway = ik.GetFloat();
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.8f);

    // Turned round in mid-sweep. No time passes before the checks, so the weight must still be at
    // or just below where it was; starting again from 1 would fail.
    ik.LerpTo(0.0f);
    EXPECT_LE(ik.GetFloat(), midway);
    EXPECT_GT(ik.GetFloat(), midway - 0.1f);
    // Longer than a full sweep, so the weight must have landed on exactly 0 and the change must
    // have ended.
    RunFor(0.6);
    EXPECT_EQ(ik.GetFloat(), 0.0f);
    EXPECT_FALSE(ik.IsChanging());
}

TEST_F(IKControllerTest, TheWeightStaysInRange) {
    IKController& ik = Make("Keeper").AddComponent<IKController>();
    ik.SetFloat(3.0f);
    EXPECT_EQ(ik.GetFloat(), 1.0f);
    // NaN is ignored rather than clamped, so the 1 from the call before remains. The next call
    // shows that the setter still takes values afterwards.
    ik.SetFloat(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(ik.GetFloat(), 1.0f);
    ik.SetFloat(-1.0f);
    EXPECT_EQ(ik.GetFloat(), 0.0f);
}

class TextCreatorTest : public HeadlessWorld {};

TEST_F(TextCreatorTest, EachCallGivesANewTextureThatGoesWithItsOwner) {
    // Taken first so that the test checks only differences and does not depend on textures alive
    // elsewhere.
    const int before = Engine::Owned<Engine::RenderTexture>::LiveCount();
    Engine::Object& first = Make("First");
    Engine::Object& second = Make("Second");
    auto a = TextCreator::RenderText("10", Engine::Color{1, 1, 1, 1}, 3.0f, &first);
    auto b = TextCreator::RenderText("10", Engine::Color{1, 1, 1, 1}, 3.0f, &second);
    ASSERT_TRUE(a.IsAlive());
    ASSERT_TRUE(b.IsAlive());
    // Text, color and size are the same in both calls, so a shared or cached texture would show up
    // here.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a->Width(), TextCreator::DEFAULT_RESOLUTION);
    EXPECT_FALSE(a->HasDepth());
    EXPECT_EQ(a->Wrap(), Engine::TextureWrap::Repeat);
    EXPECT_EQ(Engine::Owned<Engine::RenderTexture>::LiveCount(), before + 2);

    // The texture is released together with its owner, without waiting for a step and although the
    // handle `a` is still held. The other owner's texture must stay.
    Engine::Destroy(&first);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_EQ(Engine::Owned<Engine::RenderTexture>::LiveCount(), before + 1);
}

TEST_F(TextCreatorTest, TheScenesCreatorSetsTheResolution) {
    TextCreator& creator = Make("TextCreator").AddComponent<TextCreator>();
    // RenderText is static and is not handed the creator, so it has to find the one in the scene.
    // The resolution is set before the call and gives both width and height; the test above has no
    // creator and gets DEFAULT_RESOLUTION.
    creator.resolution = 128;
    Engine::Object& owner = Make("Owner");
    auto texture = TextCreator::RenderText("SILVA", Engine::Color{1, 1, 1, 1}, 0.75f, &owner);
    ASSERT_TRUE(texture.IsAlive());
    EXPECT_EQ(texture->Width(), 128);
    EXPECT_EQ(texture->Height(), 128);
}

} // namespace
} // namespace Halvex::Tests
