/*
 * Plays fades, an array of fades and a rect movement, and checks whether, when and how often they
 * complete. The panel called `player` merely hosts them, while the fades change a separate group
 * that starts at alpha 0. Completion callbacks write to locals, which a test reads after running
 * the clock.
 */
#include "engine/gui/RectTransform.h"
#include "framework/animation/MovementAction.h"
#include "tests/ui/PanelFixture.h"
#include "ui/animators/UIArrayAnimation.h"
#include "ui/animators/UIRectMovementAnimation.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

class Fades : public PanelWorld {
protected:
    Fades() {
        Engine::Object& canvas = Make("Canvas");
        canvas.AddComponent<Engine::Gui::Canvas>();
        group = &Make("Screen", &canvas).AddComponent<Engine::Gui::CanvasGroup>();
        group->SetAlpha(0.0f);
        // It sits on an active object of its own, since Play refuses a host that is not active.
        // Its journal pointer stays null, so its hooks record nothing.
        player = &Make("Player", &canvas).AddComponent<JournalPanel>();
    }
    JournalPanel* player = nullptr;
};

TEST_F(Fades, StopKeepsTheAlphaAndInstantFinishEndsEvenADelayedFadeOnce) {
    UI::Animators::UIAnimation fade = Fade(*group, 1.0f, 1.0f);
    int completions = 0;
    ASSERT_TRUE(fade.Play(*player, [&] { ++completions; }));
    RunFor(0.5);
    fade.Stop();
    // Roughly 0.5, half of a 1 s fade. The further 1.0 s would have finished the fade had it still
    // been running.
    const float stopped = group->Alpha();
    RunFor(1.0);
    EXPECT_EQ(stopped, group->Alpha());
    EXPECT_EQ(0, completions);

    // 1 s long, to alpha 0.25, after a delay of 2 s. The starting alpha does not wait for the
    // delay: 0.75 is there as soon as Play returns.
    UI::Animators::UIAnimation delayed = Fade(*group, 1.0f, 0.25f, 2.0f);
    delayed.UseStartingAlpha = true;
    delayed.StartingAlpha = 0.75f;
    ASSERT_TRUE(delayed.Play(*player, [&] { ++completions; }));
    EXPECT_EQ(0.75f, group->Alpha());
    RunFor(0.5); // still waiting for its delay
    delayed.StopWithInstantFinish();
    EXPECT_EQ(0.25f, group->Alpha());
    EXPECT_EQ(1, completions);
    EXPECT_FALSE(delayed.IsPlaying());
    // Passes the 2 s delay and the 1 s fade, so a fade left running would complete a second time
    // here.
    RunFor(3.0);
    EXPECT_EQ(1, completions);
}

TEST_F(Fades, NothingPlaysWithoutAGroupOrAnActivePlayer) {
    UI::Animators::UIAnimation noGroup = Fade(*group, 1.0f, 1.0f);
    noGroup.CanvasGroup.Reset();
    EXPECT_FALSE(noGroup.Play(*player, {}));
    UI::Animators::UIAnimation off = Fade(*group, 1.0f, 1.0f);
    off.PlayAlphaAnimation = false;
    EXPECT_FALSE(off.Play(*player, {}));
    // Group and switch are in order for the last fade, so the disabled player alone makes Play
    // refuse.
    player->SetEnabled(false);
    EXPECT_FALSE(Fade(*group, 1.0f, 1.0f).Play(*player, {}));
}

TEST_F(Fades, AnArrayCompletesOnceAfterItsLastMember) {
    UI::Animators::UIArrayAnimation array;
    array.animations.push_back(Fade(*group, 0.25f, 1.0f));
    array.animations.push_back(Fade(*group, 0.5f, 1.0f));
    // A switched-off member will not report an end, so the array must not wait for it.
    UI::Animators::UIAnimation off = Fade(*group, 1.0f, 1.0f);
    off.PlayAlphaAnimation = false;
    array.animations.push_back(off);
    std::vector<double> completedAt;
    array.Play(*player, [&] { completedAt.push_back(World().GetClock().RealTime()); });
    RunFor(1.0);
    ASSERT_EQ(1u, completedAt.size());
    // 0.5 s is the length of the longest member that plays: not 0.25 s, the first to end, nor 0.75
    // s, as if they ran one after another.
    EXPECT_NEAR(0.5, completedAt[0], 0.05);
}

TEST_F(Fades, ARectMovesByItsAnchoredPositionAndAGoneRectEndsTheTweenSilently) {
    auto& rect = Make("Row", &group->GetObject()).AddComponent<Engine::Gui::RectTransform>();
    UI::Animators::UIRectMovementAnimation target(&rect);
    // The z of 5 is dropped, because an anchored position has two components: 24 and -8 arrive.
    auto move = std::make_shared<Animation::MovementAction>(target, Engine::Vector3(24.0f, -8.0f, 5.0f), 2.0f,
                                                            Engine::KeyframeCurve::Linear({{0, 0}, {1, 1}}));
    bool done = false;
    move->GetQuery().Start(*player, [&] { done = true; });
    RunFor(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(Engine::Vector2(24.0f, -8.0f), rect.AnchoredPosition());

    auto back = std::make_shared<Animation::MovementAction>(target, Engine::Vector3(0.0f), 1.0f,
                                                            Engine::KeyframeCurve::Linear({{0, 0}, {1, 1}}));
    done = false;
    back->GetQuery().Start(*player, [&] { done = true; });
    // Destroyed while the movement is under way. The movement has to notice and end without
    // calling back or logging an error.
    Engine::Destroy(&rect);
    RunFor(2.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error));
}

} // namespace
} // namespace Halvex::Tests
