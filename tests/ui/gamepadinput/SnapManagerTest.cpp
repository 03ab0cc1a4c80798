/*
 * Checks which element the focus manager picks for a push, how fast a held push repeats, and how
 * layers decide who may hold the focus. Tests place dots at screen pixels, register them on a
 * layer with preferred first targets, make the pad current and then push, press or call AutoSnap.
 * Input takes effect in a Step, which Push and UsePad include, while AutoSnap can also finish
 * inside the call. The layers are static, so the FocusWorld constructor clears them before each
 * test.
 */
#include "engine/async/Task.h"
#include "engine/core/Time.h"
#include "engine/gui/RectTransform.h"
#include "tests/support/LogLines.h"
#include "tests/ui/gamepadinput/FocusWorld.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using UI::GamepadInput::ISnappable;
using UI::GamepadInput::SnapManager;

// The search: which dot a push picks from a focus at the centre ---------------------------

struct PickCase {
    const char* what;
    Vector2 push;
    const char* expected; // "" = the focus stays
};

class CandidateChoice : public FocusWorld, public ::testing::WithParamInterface<PickCase> {};

TEST_P(CandidateChoice, APushPicksTheBestScoringDot) {
    // A plus of dots around the centre, a far dot straight right and one up-right at 45°.
    Dot& centre = MakeDot("Centre", 500, 500);
    Dot& right = MakeDot("Right", 700, 500);
    // In the same direction as Right but 900 px away instead of 200, so distance alone decides
    // between the two.
    Dot& farRight = MakeDot("FarRight", 1400, 500);
    Dot& up = MakeDot("Up", 500, 700);
    Dot& down = MakeDot("Down", 500, 300);
    // About 212 px away at 45 degrees. The lowest score wins, half the angle plus half the
    // distance: on a diagonal push this dot gets 0 + 106, while Right gets 22.5 + 100 = 122.5 and
    // loses although it is nearer.
    Dot& upRight = MakeDot("UpRight", 650, 650);
    Register({&centre, &right, &farRight, &up, &down, &upRight}, 1, {&centre});
    UsePad();
    ASSERT_EQ(&centre, manager->CurrentPointed());
    Step(40); // past the first hold-off
    Push(GetParam().push);
    ISnappable* now = manager->CurrentPointed();
    const std::string name = now == &centre ? "" : now->gObject()->Name();
    EXPECT_EQ(GetParam().expected, name) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CandidateChoice,
    ::testing::Values(PickCase{"right: the near dot beats the far one", {1.0f, 0.0f}, "Right"},
                      PickCase{"up", {0.0f, 1.0f}, "Up"},
                      PickCase{"down", {0.0f, -1.0f}, "Down"},
                      PickCase{"diagonal: the dot on the diagonal", {0.7071f, 0.7071f}, "UpRight"},
                      PickCase{"left: nothing within 60 degrees", {-1.0f, 0.0f}, ""},
                      PickCase{"a push below the minimum moves nothing", {0.15f, 0.0f}, ""}));

class Search : public FocusWorld {};

TEST_F(Search, TheAngleLimitAcceptsSixtyDegreesAndRejectsMore) {
    const Vector2 from(0.0f, 0.0f);
    const Vector2 right(1.0f, 0.0f);
    // The points lie 100 px from the origin, so between them the angle alone changes the score;
    // 57.29578 converts degrees to radians.
    auto at = [](float degrees) {
        const float r = degrees / 57.29578f;
        return Vector2(100.0f * std::cos(r), 100.0f * std::sin(r));
    };
    // A negative score means that the candidate is rejected. The samples lie half a degree on
    // either side of the limit, so rounding cannot decide the result.
    EXPECT_GE(manager->Score(from, at(59.5f), right), 0.0f);
    EXPECT_LT(manager->Score(from, at(60.5f), right), 0.0f);
    // Angle and distance weigh half each.
    EXPECT_NEAR(0.5f * 30.0f + 0.5f * 100.0f, manager->Score(from, at(30.0f), right), 0.01f);
}

TEST_F(Search, HoldOffGrowsWithDistanceBetweenItsBounds) {
    // Between the bounds the hold-off is 0.00015 s per pixel: 1000 px give 0.15 s and 2000 px give
    // 0.3 s. 600 px would give 0.09 s and is raised to 0.1 s, while 9000 px would give 1.35 s and
    // is cut to 0.5 s.
    struct Case {
        float pixels;
        float seconds;
    } cases[] = {{0.0f, 0.1f}, {600.0f, 0.1f}, {1000.0f, 0.15f}, {2000.0f, 0.3f}, {3333.4f, 0.5f}, {9000.0f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.seconds, manager->HoldOff(c.pixels), 1e-4f) << c.pixels;
    }
}

TEST_F(Search, HoldingThePushMovesOncePerHoldOffAndAReleaseLetsTheNextPushMoveAtOnce) {
    std::vector<Ref> dots;
    for (int i = 0; i < 8; ++i) {
        dots.emplace_back(&MakeDot("D" + std::to_string(i), 100.0f + 100.0f * i, 500.0f));
    }
    Register(dots, 0, {dots[0]});
    UsePad();
    Step(40);
    Push({1.0f, 0.0f});
    EXPECT_EQ(dots[1].Get(), manager->CurrentPointed());
    // 100 px: a hold-off of 0.1 s, six frames at 60 per second.
    Step(3);
    EXPECT_EQ(dots[1].Get(), manager->CurrentPointed());
    Step(4);
    EXPECT_EQ(dots[2].Get(), manager->CurrentPointed());
    // Release and new push take one frame each, fewer than the six of a hold-off, so the move to
    // the fourth dot shows that the release ended the waiting.
    Push({0.0f, 0.0f});
    Push({1.0f, 0.0f});
    EXPECT_EQ(dots[3].Get(), manager->CurrentPointed());
}

TEST_F(Search, InPauseEachPushMovesOnceAndTheFocusSystemStopsForTouch) {
    Dot& a = MakeDot("A", 100, 500);
    Dot& b = MakeDot("B", 300, 500);
    Dot& c = MakeDot("C", 500, 500);
    Register({&a, &b, &c}, 0, {&a});
    UsePad();
    Step(40);
    Engine::Time::SetTimeScale(0.0f);
    Push({1.0f, 0.0f});
    // Five times the shortest hold-off in frames, with the stick held all along: in a pause the
    // focus must still be on B, not on C.
    Step(30);
    EXPECT_EQ(&b, manager->CurrentPointed());
    Push({0.0f, 0.0f});
    Push({1.0f, 0.0f});
    EXPECT_EQ(&c, manager->CurrentPointed());
    Engine::Time::SetTimeScale(1.0f);

    // One touch is enough to switch the manager off and hide its cursor panel, while the
    // registered layer is left as it was.
    Keys().Touch(0, Vector2(10.0f, 10.0f));
    Step();
    Keys().ReleaseTouch(0);
    Step();
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_FALSE(manager->gamepadCursorPanel->IsActive());
    EXPECT_EQ(3u, SnapManager::FindLayer(0)->List.size()) << "the elements stay registered";
    // Any pad or key use brings it back.
    UsePad();
    EXPECT_TRUE(manager->IsEnabled());
    EXPECT_TRUE(manager->gamepadCursorPanel->IsActive());
}

TEST_F(Search, AFocusThatBlocksHorizontalInputIgnoresASidewaysPush) {
    Dot& a = MakeDot("A", 100, 500);
    Dot& b = MakeDot("B", 300, 500);
    Dot& c = MakeDot("C", 100, 300);
    // B lies straight to the right and would be picked but for this flag. C, straight below, shows
    // that vertical pushes still work.
    a.blockHorizontal = true;
    Register({&a, &b, &c}, 0, {&a});
    UsePad();
    Step(40);
    Push({1.0f, 0.0f});
    Step(10);
    EXPECT_EQ(&a, manager->CurrentPointed());
    Push({0.0f, -1.0f});
    EXPECT_EQ(&c, manager->CurrentPointed());
}

TEST_F(Search, AFocusItsScreenSwitchesOffPassesToTheNearestElementStillShown) {
    Dot& hidden = MakeDot("Hidden", 300, 500);
    Dot& near = MakeDot("Near", 300, 380);
    Dot& far = MakeDot("Far", 900, 500);
    // The closest to Hidden, about 22 px away against 120 for Near and 600 for Far. It would get
    // the focus if the search went by distance and ignored isSnappable.
    Dot& unfocusable = MakeDot("Unfocusable", 320, 490);
    unfocusable.snappable = false;
    Register({&hidden, &near, &far, &unfocusable}, 0, {&hidden});
    UsePad();
    Step(40);
    ASSERT_EQ(&hidden, manager->CurrentPointed());
    // Shown but not focusable for a moment (a click sequence, a fade): the focus stays.
    hidden.snappable = false;
    Step(5);
    EXPECT_EQ(&hidden, manager->CurrentPointed());
    hidden.snappable = true;

    // No stick is pushed: within one frame the manager itself finds the focused object switched
    // off and moves on.
    hidden.GetObject().SetActive(false);
    Step();
    EXPECT_EQ(&near, manager->CurrentPointed());
    EXPECT_TRUE(manager->gamepadCursor->GetObject().IsActiveInTree()) << "the ring goes with it";
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    Keys().Release("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ(1, near.clicks) << "a press reaches the element now focused";
    EXPECT_EQ(0, hidden.clicks);
}

TEST_F(Search, SubmitPressesTheFocusOnlyWhenItBelongsToTheActiveLayer) {
    Dot& low = MakeDot("Low", 100, 500);
    Register({&low}, 2, {&low});
    UsePad();
    // Press and release each get a Step of their own. Without the release, the press later in this
    // test would not count as a new one.
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    Keys().Release("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ(1, low.clicks);
    // A screen on top that has nothing focusable yet: the old focus is not pressed.
    Dot& top = MakeDot("Top", 100, 900);
    top.snappable = false;
    // Layer 6 becomes the active one although nothing on it can take the focus. The focus is then
    // still on layer 2, and a press must not reach through to it.
    SnapManager::Register({&top}, 6, {});
    Step();
    Keys().Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ(1, low.clicks);
}

TEST_F(Search, ForbiddingTheSystemForgetsTheHeldPush) {
    Dot& a = MakeDot("A", 100, 500);
    Dot& b = MakeDot("B", 300, 500);
    Register({&a, &b}, 0, {&a});
    UsePad();
    Step(40);
    // The stick is moved while the system is off and is still held when it comes back. 30 frames
    // cover several hold-offs, so a push that had been remembered would have moved the focus to B.
    SnapManager::Disable();
    Keys().Set("<Gamepad>/leftStick", Vector2(1.0f, 0.0f));
    Step(5);
    SnapManager::Enable();
    Step(30);
    EXPECT_EQ(&a, manager->CurrentPointed());
    EXPECT_EQ(Vector2(0.0f), manager->CurrentPointerDirection());
}

// Layers and the automatic focus ------------------------------------------------------------

class Layers : public FocusWorld {};

TEST_F(Layers, AHigherLayerCapturesTheFocusAndGivesItBackToTheLastPointed) {
    Dot& a = MakeDot("A", 100, 500);
    Dot& b = MakeDot("B", 300, 500);
    // A is listed twice but stored once, hence the size of 2.
    Register({&a, &b, &a}, 2, {&b});
    EXPECT_EQ(2u, SnapManager::FindLayer(2)->List.size());
    EXPECT_EQ(&b, manager->CurrentPointed());
    Dot& top = MakeDot("Top", 900, 900);
    Register({&top}, 5, {&top});
    EXPECT_EQ(5, manager->ActiveLayer());
    EXPECT_EQ(&top, manager->CurrentPointed());
    UsePad();
    // Emptying layer 5 makes layer 2 active again. B gets the focus back although A comes first in
    // the list, because B was the last one pointed at there.
    SnapManager::UnRegister({&top}, 5, true);
    Step();
    EXPECT_EQ(2, manager->ActiveLayer());
    EXPECT_EQ(&b, manager->CurrentPointed());
}

TEST_F(Layers, AnExplicitTargetOutsideTheActiveLayerIsDeclined) {
    Dot& a = MakeDot("A", 100, 500);
    Dot& other = MakeDot("Other", 300, 500);
    Register({&a}, 3, {&a});
    // Layer 1 lies below layer 3, so this registration leaves the active layer and the focus
    // alone.
    Register({&other}, 1);
    // Other is focusable, so its layer is the sole reason for the refusal. The answer is there
    // without a Step: such a target is not retried.
    auto task = SnapManager::AutoSnap(&other, true);
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(&a, manager->CurrentPointed());
    // An empty reference leaves the choice to the manager. False here means that no move was
    // needed, not that the focus was lost.
    auto again = SnapManager::AutoSnap(Ref(), false);
    EXPECT_FALSE(again.Result()) << "the focus is already on the active layer";
}

TEST_F(Layers, AnEmptyActiveLayerFailsAtOnce) {
    // Nothing is registered, so there is nothing to wait for and the task ends before any Step,
    // unlike a layer whose elements are just not focusable yet.
    auto task = SnapManager::AutoSnap(Ref(), false);
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
}

TEST_F(Layers, ALayerKeyOutOfRangeIsAnErrorAndRegistersNothing) {
    Dot& a = MakeDot("A", 100, 500);
    // A rejected key must leave no trace: no focus is set, the active layer stays 0, and the error
    // is logged once.
    Register({&a}, 40, {&a});
    EXPECT_EQ(nullptr, manager->CurrentPointed());
    EXPECT_EQ(0, manager->ActiveLayer());
    EXPECT_EQ(1, LogLines().CountContaining("No focus layer 40", Engine::LogLevel::Error));
}

TEST_F(Layers, DestroyedElementsAreDroppedAtTheNextRegistration) {
    Dot& a = MakeDot("A", 100, 500);
    Dot& b = MakeDot("B", 300, 500);
    Register({&a, &b}, 1, {&a});
    // Destroyed without being unregistered. The next registration on the same layer clears the
    // dead entry away, which leaves A at index 0 and C at index 1.
    Engine::Destroy(&b.GetObject());
    Dot& c = MakeDot("C", 500, 500);
    Register({&c}, 1);
    ASSERT_EQ(2u, SnapManager::FindLayer(1)->List.size());
    EXPECT_EQ(&c, SnapManager::FindLayer(1)->List[1].Get());
}

class AutoSnapRetries : public FocusWorld {};

TEST_F(AutoSnapRetries, AnUnfocusableLayerIsRetriedThenReportedAsAFailure) {
    Dot& a = MakeDot("A", 100, 500);
    a.snappable = false;
    Register({&a}, 1);
    auto task = SnapManager::AutoSnap(Ref(), false);
    EXPECT_FALSE(task.IsDone());
    // The retrying has to outlast these 500 frames and yet end by itself later; the exact length
    // is left open on purpose of the two checks around it.
    Step(500);
    EXPECT_FALSE(task.IsDone()) << "still retrying";
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 2000));
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(nullptr, manager->CurrentPointed());
}

TEST_F(AutoSnapRetries, AnElementThatBecomesFocusableWhileRetryingTakesTheFocus) {
    Dot& a = MakeDot("A", 100, 500);
    a.snappable = false;
    Register({&a}, 1);
    auto task = SnapManager::AutoSnap(Ref(), false);
    Step(20);
    // Retries come often enough that two frames after this change the task is done and the focus
    // is set.
    a.snappable = true;
    Step(2);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(&a, manager->CurrentPointed());
}

TEST_F(AutoSnapRetries, AStaleRetryNeverFocusesACoveredScreen) {
    Dot& low = MakeDot("Low", 100, 500);
    low.snappable = false;
    Register({&low}, 1);
    auto task = SnapManager::AutoSnap(Ref(), false);
    Step(5);
    Dot& top = MakeDot("Top", 100, 900);
    top.snappable = false;
    // Layer 4 now covers the layer that the waiting retry was started for. Low becomes focusable
    // right after, which would have satisfied that retry; it has to end with false instead. Top
    // cannot take the focus either, so nothing holds it.
    SnapManager::Register({&top}, 4, {});
    low.snappable = true;
    Step(3);
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(nullptr, manager->CurrentPointed());
}

TEST_F(AutoSnapRetries, ARegistrationTriesTheNextPreferredTargetWhenOneFails) {
    Dot& fading = MakeDot("Fading", 100, 500);
    Dot& ready = MakeDot("Ready", 300, 500);
    fading.snappable = false;
    // The preferred targets are tried in order: Fading refuses, and Ready gets the focus within
    // the single Step that Register makes, without a long retry on the first.
    Register({&fading, &ready}, 1, {&fading, &ready});
    EXPECT_EQ(&ready, manager->CurrentPointed());
}

TEST_F(AutoSnapRetries, AManagerDestroyedWhileRetryingEndsTheRetryQuietly) {
    Dot& a = MakeDot("A", 100, 500);
    a.snappable = false;
    Register({&a}, 1);
    auto task = SnapManager::AutoSnap(Ref(), false);
    Step(3);
    // The task is held by the test and outlives the manager, so the retry has to notice that its
    // manager is gone. It then counts as done and not as faulted.
    Engine::Destroy(&manager->GetObject());
    Step(3);
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.IsFaulted());
}

} // namespace
} // namespace Halvex::Tests
