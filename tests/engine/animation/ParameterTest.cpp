/*
 * Checks the animator's parameters: how names are hashed, how values are read and written by name
 * or by hash, and which writes are refused. ParameterTest loads a controller with one parameter of
 * each type and puts it on a rig, and the trigger table builds on the same fixture. Most tests set
 * and read values without stepping the world, since a write shows at once in the next read.
 * Refused writes are checked twice, by the value that stays and by the number of log lines.
 */
#include "tests/engine/animation/AnimationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Animator;
using Engine::AnimatorController;

// The expected values all have their top bit set, so as ints they are negative. Code that takes a
// hash must not treat a value below zero as missing.
TEST(AnimatorHashTest, IsThirtyTwoBitFnv1aReadAsASignedInt) {
    EXPECT_EQ(static_cast<int>(0x811C9DC5u), Animator::Hash(""));
    EXPECT_EQ(static_cast<int>(0xE40C292Cu), Animator::Hash("a"));
    EXPECT_EQ(static_cast<int>(0xBF9CF968u), Animator::Hash("foobar"));
    // Being inside a static_assert, this also requires that the hash can be worked out at compile
    // time.
    static_assert(Engine::AnimatorHash("Shoot_R") != Engine::AnimatorHash("Shoot_L"));
}

class ParameterTest : public AnimationTest {
protected:
    void SetUp() override {
        WriteSpineClip("Still", 1.0f, true, 0, 0);
        // The defaults 0.5, 3 and true all differ from what an empty value would give, so a
        // parameter that was not set up from the file shows up in the first reads.
        controller_ = Load<AnimatorController>("Params", R"({"$type": "AnimatorController",
            "parameters": [{"name": "MoveSpeed", "type": "Float", "defaultFloat": 0.5},
                           {"name": "Count", "type": "Int", "defaultInt": 3},
                           {"name": "IsHappy", "type": "Bool", "defaultBool": true},
                           {"name": "Shoot_R", "type": "Trigger"}],
            "layers": [{"name": "Base", "states": [{"name": "Still", "clip": {"$ref": "Clips/Still"}}]}]})");
        ASSERT_TRUE(controller_) << JoinLines(LogLines());
        animator_ = &MakeRig("Player", controller_);
    }

    std::shared_ptr<AnimatorController> controller_;
    Animator* animator_ = nullptr;
};

TEST_F(ParameterTest, StartAtTheirDefaultsAndAreTheSameByNameAndByHash) {
    Animator& a = *animator_;
    EXPECT_EQ(4, a.ParameterCount());
    EXPECT_EQ(0.5f, a.GetFloat("MoveSpeed"));
    EXPECT_EQ(3, a.GetInt(Animator::Hash("Count")));
    EXPECT_TRUE(a.GetBool("IsHappy"));
    // A trigger can be read as a bool, which tells whether it is set. SetTriggerTest relies on
    // this.
    EXPECT_FALSE(a.GetBool("Shoot_R"));

    // Each value is written by one kind of key and read back by the other, which shows that name
    // and hash lead to the same slot.
    a.SetFloat(Animator::Hash("MoveSpeed"), 4.25f);
    a.SetInt("Count", -2);
    a.SetBool(Animator::Hash("IsHappy"), false);
    EXPECT_EQ(4.25f, a.GetFloat("MoveSpeed"));
    EXPECT_EQ(-2, a.GetInt(Animator::Hash("Count")));
    EXPECT_FALSE(a.GetBool("IsHappy"));
    // Indices follow the order of the list in the controller, so 1 is the second entry.
    EXPECT_EQ(std::string("Count"), a.ParameterAt(1)->name);
    EXPECT_TRUE(a.HasParameter(Animator::Hash("Shoot_R")));
    EXPECT_FALSE(a.HasParameter(Animator::Hash("Shoot_L")));
}

TEST_F(ParameterTest, AnUnknownNameOrAWrongTypeChangesNothingAndWarnsOncePerAnimator) {
    Animator& a = *animator_;
    // Nine bad writes in three rounds: six to an unknown name and three of a wrong type. Each of
    // the two mistakes may be reported once.
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Speed", 1.0f);
        a.SetFloat(Animator::Hash("Speed"), 1.0f);
        a.SetBool("MoveSpeed", true);
    }
    EXPECT_EQ(0.5f, a.GetFloat("MoveSpeed"));
    EXPECT_EQ(1, LogLines().CountContaining("no parameter named \"Speed\"", Engine::LogLevel::Warning));
    // The write by hash comes after the one by name and is the same mistake, so it must not bring
    // a second warning worded for hashes.
    EXPECT_EQ(0, LogLines().CountContaining("with hash", Engine::LogLevel::Warning));
    EXPECT_EQ(1, LogLines().CountContaining("cannot set the Float parameter \"MoveSpeed\" as a Bool",
                                            Engine::LogLevel::Warning));
    EXPECT_EQ(0.0f, a.GetFloat("Speed"));
}

TEST_F(ParameterTest, ANonFiniteFloatIsRefused) {
    // Both NaN and infinity are turned away and the default of 0.5 stays, yet the two calls
    // together log one error.
    animator_->SetFloat("MoveSpeed", std::nanf(""));
    animator_->SetFloat("MoveSpeed", INFINITY);
    EXPECT_EQ(0.5f, animator_->GetFloat("MoveSpeed"));
    EXPECT_EQ(1, LogLines().CountContaining("refused a non-finite value", Engine::LogLevel::Error));
}

// One row of the table: the name to trigger, what is switched off beforehand, and whether
// SetTrigger should succeed.
struct TriggerCase {
    const char* name;
    bool deactivate;
    bool disable;
    bool expected;
};

class SetTriggerTest : public ParameterTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(SetTriggerTest, ReportsWhetherTheTriggerWasSet) {
    const TriggerCase c = GetParam();
    if (c.deactivate) {
        animator_->GetObject().SetActive(false);
    }
    if (c.disable) {
        animator_->SetEnabled(false);
    }
    EXPECT_EQ(c.expected, animator_->SetTrigger(c.name));
    // Both are switched on again before the read, so the answer depends on whether the trigger was
    // stored and not on the animator being off. No step lies between, so no update could have used
    // the trigger up.
    animator_->GetObject().SetActive(true);
    animator_->SetEnabled(true);
    EXPECT_EQ(c.expected, animator_->GetBool("Shoot_R"));
}

// The first row is the one that succeeds. Each of the others changes a single thing in it, so a
// failing row points to the condition that broke.
INSTANTIATE_TEST_SUITE_P(Table, SetTriggerTest,
                         ::testing::Values(TriggerCase{"Shoot_R", false, false, true},
                                           TriggerCase{"Shoot_L", false, false, false},  // unknown
                                           TriggerCase{"IsHappy", false, false, false},  // a bool
                                           TriggerCase{"Shoot_R", true, false, false},   // object inactive
                                           TriggerCase{"Shoot_R", false, true, false})); // animator disabled

TEST_F(ParameterTest, KeepTheirValuesWhileTheObjectIsInactive) {
    // The value differs from the default of 0.5, so a reset on switching the object off or on
    // would be noticed.
    animator_->SetFloat("MoveSpeed", 2.0f);
    animator_->GetObject().SetActive(false);
    Step(3);
    animator_->GetObject().SetActive(true);
    EXPECT_EQ(2.0f, animator_->GetFloat("MoveSpeed"));
}

// Uses the plain AnimationTest fixture, as ParameterTest would load a controller first.
TEST_F(AnimationTest, AnAnimatorWithoutAControllerAnswersZeroAndSetsNothing) {
    Animator& a = MakeRig("Player", nullptr);
    EXPECT_EQ(0, a.ParameterCount());
    EXPECT_FALSE(a.SetTrigger("Shoot_R"));
    EXPECT_EQ(0.0f, a.GetFloat("MoveSpeed"));
    EXPECT_EQ(0, a.CurrentState(0).fullPathHash);
    EXPECT_EQ(0, a.CurrentStateFullPathHash(0));
    // Nothing is checked afterwards; the steps show that an update without a controller runs
    // through.
    Step(2);
}

} // namespace
} // namespace Halvex::Tests
