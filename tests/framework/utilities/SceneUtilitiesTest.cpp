/*
 * Runs small scene helpers in a headless world: a follower, a rotator, a marker that keeps objects
 * across scene loads, and a call that switches a list of objects. The components take effect as
 * frames are stepped, so their tests set them up, advance the world and then read transforms or
 * tracked references. The looped cases destroy their objects at the end of a pass, so that these
 * do not carry over into the next one.
 */
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/utilities/DontDestroy.h"
#include "framework/utilities/Extensions.h"
#include "framework/utilities/FollowTarget.h"
#include "framework/utilities/Rotate.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Halvex::Utilities;

class SceneUtilities : public HeadlessWorld {};

TEST_F(SceneUtilities, FollowTargetKeepsTheOffsetAndWithIgnoreYAddsItsHeightOffsetEveryFrame) {
    struct Case {
        bool ignoreY;
        float offsetY;
        float heightAfterThreeFrames;
    };
    // The follower starts at height 5, the target stands at height 2.
    const Case cases[] = {{false, 1.0f, 3.0f}, {false, 0.0f, 2.0f}, {true, 1.0f, 8.0f}, {true, 0.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ignoreY " << c.ignoreY << ", offset.y " << c.offsetY);
        Engine::Object& target = Make("target");
        target.GetTransform().SetPosition({10, 2, 20});
        Engine::Object& follower = Make("follower");
        follower.GetTransform().SetPosition({0, 5, 0});
        auto& follow = follower.AddComponent<FollowTarget>();
        follow.offset = {1, c.offsetY, -1};
        follow.ignoreY = c.ignoreY;
        follow.SetTarget(&target.GetTransform());
        // Without `ignoreY` the height is the target's 2 plus the offset, whatever the frame
        // count. With it the follower's own 5 grows by the offset each frame, so an offset of 1
        // gives 8 after three.
        Step(3);
        EXPECT_EQ(Vector3(11, c.heightAfterThreeFrames, 19), follower.GetTransform().Position());

        Engine::Destroy(&target); // a lost target leaves the follower where it is
        Step();
        EXPECT_EQ(Vector3(11, c.heightAfterThreeFrames, 19), follower.GetTransform().Position());
        Engine::Destroy(&follower);
    }
}

TEST_F(SceneUtilities, RotateTurnsAboutItsLocalAxisOnScaledTime) {
    struct Case {
        float timeScale;
        float degreesAfterOneSecond;
    };
    for (const Case& c : {Case{1.0f, 90.0f}, Case{1.5f, 135.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.timeScale);
        World().GetClock().SetTimeScale(c.timeScale);
        Engine::Object& parent = Make("parent");
        parent.GetTransform().SetRotation(Engine::Euler(0, 0, 90)); // local +y is world −x
        Engine::Object& spinner = Make("spinner", &parent);
        auto& rotate = spinner.AddComponent<Rotate>();
        rotate.speed = 90.0f;
        rotate.axis = {0, 1, 0};
        Step(); // the new time scale applies from this frame
        // Drops any turn already made in the step above, so that the measured second starts from
        // zero.
        spinner.GetTransform().SetLocalRotation(Engine::IDENTITY_ROTATION);
        RunFor(1.0);
        // 90 degrees a second for one unscaled second at scale 1.5 gives 135; scale 0 stops the
        // turn.
        EXPECT_NEAR(c.degreesAfterOneSecond, spinner.GetTransform().LocalEulerAngles().y, 0.5f);
        Engine::Destroy(&parent);
    }
}

TEST_F(SceneUtilities, DontDestroyKeepsItsObjectAcrossASceneLoad) {
    // The load below goes by name, so the scene is registered first; its empty builder adds no
    // objects of its own.
    Engine::SceneRegistry::Register("DefaultScene", [](Engine::Scene&) {});
    Engine::Object& kept = Make("kept");
    Engine::Object& child = Make("child", &kept);
    child.AddComponent<DontDestroy>(); // marks the root
    Engine::Ref<Engine::Object> keptRef(&kept);
    Engine::Ref<Engine::Object> droppedRef(&Make("dropped"));
    World().LoadSceneAsync("DefaultScene");
    Step(2);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
}

TEST_F(SceneUtilities, SetActiveSetsEveryObjectInOrderAndSkipsLostOnes) {
    std::vector<Engine::Ref<Engine::Object>> objects = {&Make("a"), &Make("b"), &Make("c")};
    // The list keeps its entry, now empty; both calls below pass over it and still reach the third
    // object.
    Engine::Destroy(objects[1].Get());
    Extensions::SetActive(objects, false);
    EXPECT_FALSE(objects[0]->IsActive());
    EXPECT_FALSE(objects[2]->IsActive());
    Extensions::SetActive(objects, true);
    EXPECT_TRUE(objects[0]->IsActive());
    EXPECT_TRUE(objects[2]->IsActive());
}

} // namespace
} // namespace Halvex::Tests
