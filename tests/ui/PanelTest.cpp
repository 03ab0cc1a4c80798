/*
 * Checks a panel's life cycle through the order in which its hooks reach the journal. A test
 * builds a panel with MakePanel, which leaves the group's object switched off, calls Appear or
 * Disappear, and reads the journal at once for what happens inside the call and again after RunFor
 * for what waits on the fades. MakePanel points `group` at the newest panel's group while the
 * panels share one journal, so tests with several panels clear the journal between them or save
 * the earlier group pointer first.
 */
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "tests/ui/PanelFixture.h"
#include "ui/PanelSounds.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

class Panels : public PanelWorld {};

// The two lists hold the hooks seen right after each call, before any time passes. With a real
// fade the last hook is missing from them and arrives later, during RunFor.
struct ListCase {
    const char* name;
    int fades; // 0: empty lists; 1: one fade each; -1: one entry that is switched off
    Strings afterAppearCall;
    Strings afterDisappearCall;
};

TEST_F(Panels, EveryHookFollowsForEmptyFadedAndSwitchedOffLists) {
    const std::vector<ListCase> cases = {
        {"empty lists", 0, {"OnAppearing", "OnAppeared"}, {"Deactivated", "OnDisappearing", "OnDisappeared"}},
        {"one fade", 1, {"OnAppearing"}, {"Deactivated", "OnDisappearing"}},
        {"a switched-off entry", -1, {"OnAppearing", "OnAppeared"}, {"Deactivated", "OnDisappearing", "OnDisappeared"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is shared with the panels of earlier rounds, so their hooks are dropped
        // before this round's are compared.
        journal.clear();
        JournalPanel& panel = MakePanel();
        if (c.fades != 0) {
            panel.appearAnimation.push_back(Fade(*group, 0.25f, 1.0f));
            panel.disappearAnimation.push_back(Fade(*group, 0.25f, 0.0f));
            // Such a list is not empty but has nothing to play, so no fade end will ever arrive.
            // The panel has to treat it like an empty list and call OnAppeared inside Appear.
            if (c.fades < 0) {
                panel.appearAnimation[0].PlayAlphaAnimation = false;
                panel.disappearAnimation[0].PlayAlphaAnimation = false;
            }
        }
        panel.Appear();
        EXPECT_TRUE(panel.IsActive());
        EXPECT_TRUE(group->GetObject().IsActive());
        EXPECT_EQ(c.afterAppearCall, journal);
        // Twice the 0.25 s fade, so the last hook has arrived in each of the three cases.
        RunFor(0.5);
        EXPECT_EQ("OnAppeared", journal.back());
        EXPECT_TRUE(group->Interactable());
        EXPECT_TRUE(group->BlocksRaycasts());

        journal.clear();
        panel.Disappear();
        EXPECT_FALSE(panel.IsActive());
        EXPECT_FALSE(group->Interactable());
        EXPECT_EQ(c.afterDisappearCall, journal);
        RunFor(0.5);
        EXPECT_EQ("OnDisappeared", journal.back());
        EXPECT_FALSE(group->GetObject().IsActive()) << "a hidden panel does not stay on screen";
    }
}

TEST_F(Panels, FadesRunOnUnscaledTimeAndADelayOfZeroStartsAtOnce) {
    JournalPanel& panel = MakePanel();
    // Starting at 0 makes the first step of the fade visible; from 1 the fade would have no
    // distance to cover.
    group->SetAlpha(0.0f);
    panel.appearAnimation.push_back(Fade(*group, 1.0f, 1.0f));
    // A scale of 0 freezes scaled time, so a fade that counted it would stay where its first step
    // left it.
    World().GetClock().SetTimeScale(0.0f);
    Step();
    panel.Appear();
    EXPECT_GT(group->Alpha(), 0.0f) << "the first step runs inside Appear";
    // At a speed of 1 per second, 0.5 s brings the alpha to about 0.5; the tolerance covers the
    // step already taken inside Appear. Another 0.55 s passes 1.0, and there the alpha has to be
    // exactly 1, not slightly above.
    RunFor(0.5);
    EXPECT_NEAR(0.5f, group->Alpha(), 0.05f);
    RunFor(0.55);
    EXPECT_EQ(1.0f, group->Alpha());
    EXPECT_EQ("OnAppeared", journal.back());
}

TEST_F(Panels, AFadeWithoutSpeedReachesItsTargetAtOnce) {
    JournalPanel& panel = MakePanel();
    group->SetAlpha(0.0f);
    UI::Animators::UIAnimation instant = Fade(*group, 1.0f, 0.8f);
    // Fade derives the speed as 1 / seconds, which cannot give 0, so the field is overwritten. A
    // speed of 0 means a jump to the target: 0.8 and OnAppeared are both there without a single
    // Step.
    instant.AlphaSpeed = 0.0f;
    panel.appearAnimation.push_back(instant);
    panel.Appear();
    EXPECT_EQ(0.8f, group->Alpha());
    EXPECT_THAT(journal, ElementsAre("OnAppearing", "OnAppeared"));
}

// `journal` is the full sequence from Disappear to the end. OnDisappeared is absent from both
// cases because the reopening cancels the hiding.
struct ReentryCase {
    const char* name;
    bool fromTheDisappearingList; // else: half-way through the disappear fades
    Strings journal;
};

TEST_F(Panels, APanelThatAppearsDuringItsOwnDisappearingEndsShown) {
    const std::vector<ReentryCase> cases = {
        {"from its disappearing list", true,
         {"Deactivated", "OnDisappearing", "OnAppearing", "OnAppeared"}},
        {"during its disappear fades", false,
         {"Deactivated", "OnDisappearing", "OnAppearing", "OnAppeared"}},
    };
    for (const ReentryCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        JournalPanel& panel = MakePanel();
        panel.appearAnimation.push_back(Fade(*group, 0.25f, 1.0f));
        panel.disappearAnimation.push_back(Fade(*group, 0.25f, 0.0f));
        panel.Appear();
        RunFor(0.5);
        // Drops the hooks of the opening, so that the comparison starts at Disappear.
        journal.clear();
        // The list entry appears once: a panel re-opened by whoever listens to its closing.
        bool reopened = false;
        // Here Appear runs nested inside Disappear. When it returns, the rest of that Disappear
        // must not go on to fade out or switch off a panel that is shown again.
        panel.OnDisappearingEvent.AddListener([&] {
            if (c.fromTheDisappearingList && !reopened) {
                reopened = true;
                panel.Appear();
            }
        });

        panel.Disappear();
        if (!c.fromTheDisappearingList) {
            // 0.1 s into a 0.25 s fade leaves the alpha partly down, near 0.6, so Appear has to
            // stop a fade that is under way.
            RunFor(0.1);
            EXPECT_LT(group->Alpha(), 1.0f);
            panel.Appear();
        }
        // Longer than both 0.25 s fades together, so an OnDisappeared left pending by the
        // cancelled hiding would be in the journal by now.
        RunFor(0.6);

        EXPECT_EQ(c.journal, journal);
        EXPECT_TRUE(panel.IsActive());
        EXPECT_TRUE(group->GetObject().IsActive());
        EXPECT_EQ(1.0f, group->Alpha());
        EXPECT_TRUE(group->Interactable());
        // And it still closes normally afterwards.
        panel.OnDisappearingEvent.RemoveAllListeners();
        panel.Disappear();
        RunFor(0.5);
        EXPECT_FALSE(group->GetObject().IsActive());
    }
}

TEST_F(Panels, ADisappearDuringTheAppearFadesCancelsOnAppearedAndANewAppearWorks) {
    JournalPanel& panel = MakePanel();
    panel.appearAnimation.push_back(Fade(*group, 0.5f, 1.0f));
    panel.disappearAnimation.push_back(Fade(*group, 0.25f, 0.0f));
    group->SetAlpha(0.0f);
    panel.Appear();
    // 0.2 s is less than half of the 0.5 s fade. The 1.0 s after Disappear outlasts what was left
    // of it as well as the 0.25 s hiding, so an OnAppeared that was not cancelled would show up.
    RunFor(0.2);
    panel.Disappear();
    RunFor(1.0);
    EXPECT_THAT(journal, ElementsAre("OnAppearing", "Deactivated", "OnDisappearing", "OnDisappeared"));
    journal.clear();
    panel.Appear();
    RunFor(1.0);
    EXPECT_THAT(journal, ElementsAre("OnAppearing", "OnAppeared"));
}

TEST_F(Panels, AppearOnADisabledPanelShowsNothingAndLeavesItFreeToAppearLater) {
    JournalPanel& panel = MakePanel();
    // Appear on a disabled panel still switches the group's object on, but calls no hook and
    // leaves IsActive false. That way the later Appear is not taken for a repeat and runs in full.
    panel.SetEnabled(false);
    panel.Appear();
    EXPECT_FALSE(panel.IsActive()) << "not marked shown while nothing shows";
    EXPECT_TRUE(group->GetObject().IsActive());
    EXPECT_THAT(journal, IsEmpty());

    panel.SetEnabled(true);
    panel.Appear();
    EXPECT_TRUE(panel.IsActive());
    EXPECT_THAT(journal, ElementsAre("OnAppearing", "OnAppeared"));
}

TEST_F(Panels, APanelOnItsGroupsObjectIsEnabledByItsOwnAppear) {
    // The panel sits on the very object that MakePanel switches off, so it starts disabled. Appear
    // has to activate that object before it judges whether the panel is enabled, or such a panel
    // could not open at all.
    JournalPanel& panel = MakePanel(true);
    ASSERT_FALSE(panel.IsEnabledInTree());
    panel.Appear();
    EXPECT_TRUE(panel.IsActive());
    EXPECT_THAT(journal, ElementsAre("OnAppearing", "OnAppeared"));
    // With empty lists the hiding finishes inside the trigger, so the group's object is already
    // off without a Step.
    Halvex::Events::EventManager::TriggerEmpty<UI::Events::CloseAllPanelsEvent>();
    EXPECT_FALSE(panel.IsActive()) << "subscribed again when its object was switched on";
    EXPECT_FALSE(group->GetObject().IsActive());
}

TEST_F(Panels, DisappearWithTheGroupHiddenFromOutsideOnlyDeactivates) {
    JournalPanel& panel = MakePanel();
    panel.Appear();
    journal.clear();
    // Someone else has taken the group off screen. Nothing is left to fade, so the panel changes
    // its state and neither OnDisappearing nor OnDisappeared follows.
    group->GetObject().SetActive(false);
    panel.Disappear();
    EXPECT_FALSE(panel.IsActive());
    EXPECT_THAT(journal, ElementsAre("Deactivated"));
}

TEST_F(Panels, CloseAllReachesOnlyEnabledPanels) {
    JournalPanel& first = MakePanel();
    Engine::Gui::CanvasGroup* firstGroup = group;
    JournalPanel& second = MakePanel();
    first.Appear();
    second.Appear();
    // Disabling does not hide the panel: it stays active with its group on screen, and is merely
    // out of reach of the close-all event.
    second.SetEnabled(false);

    Halvex::Events::EventManager::TriggerEmpty<UI::Events::CloseAllPanelsEvent>();

    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(firstGroup->GetObject().IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(group->GetObject().IsActive());
}

/// Records what the interface sound player was asked to play.
class SoundSink : public Engine::Component {
public:
    void Play(const std::string& id, float volume) { played.push_back(id + "@" + std::to_string(volume)); }
    Strings played;
};

TEST_F(Panels, SoundsGoToTheInterfacePlayerWhenThereIsOne) {
    JournalPanel& panel = MakePanel();
    panel.appearSoundId = "PANEL_IN";
    panel.disappearSoundId = "PANEL_OUT";
    panel.Appear();
    panel.Disappear(); // no player: silent

    // Made after the first Appear and Disappear, so exactly one pair of sounds is expected:
    // earlier ones are not saved up for a player that comes later.
    auto& sink = Make("audio").AddComponent<SoundSink>();
    UI::PanelSounds::SetPlayer(UI::PanelSounds::Player(&sink, &SoundSink::Play));
    panel.Appear();
    panel.Disappear();
    EXPECT_THAT(sink.played, ElementsAre("PANEL_IN@1.000000", "PANEL_OUT@1.000000"));

    // The player was set through a static call and still refers to the sink. Destroying the sink's
    // object is enough to make HasPlayer false; nobody has to clear the player.
    Engine::Destroy(&sink.GetObject());
    panel.Appear(); // a destroyed player is skipped
    EXPECT_FALSE(UI::PanelSounds::HasPlayer());
}

TEST_F(Panels, PreviewSwitchesAreConsumedByTheNextFrame) {
    JournalPanel& panel = MakePanel();
    // The flag is acted on in the next frame and reset there. If it stayed set, the Step after
    // PreviewDisappear would find both switches on.
    panel.PreviewAppear = true;
    Step();
    EXPECT_TRUE(panel.IsActive());
    EXPECT_FALSE(panel.PreviewAppear);
    panel.PreviewDisappear = true;
    Step();
    EXPECT_FALSE(panel.IsActive());
}

} // namespace
} // namespace Halvex::Tests
