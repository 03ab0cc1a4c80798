#pragma once
/// The shipped match interface template in a headless world with the game's input and the focus
/// system, plus a journal of the interface and match records the screens raise.

#include "content/media/LogoMedia.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Time.h"
#include "engine/gui/EventSystem.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/events/UIEvents.h"
#include "framework/input/GameInput.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/MatchPause.h"
#include "match/statistics/StatisticsManager.h"
#include "shell/ads/MediumRectangleAds.h"
#include "tests/ui/gamepadinput/FocusWorld.h"
#include "ui/matchui/MatchStatisticsEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// Writes "name" for a record and "name(none)" for an empty trigger.
class EventJournal : public Engine::Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnEnable() override { Each(true); }
    void OnDisable() override { Each(false); }

private:
    template <class T> void Note(bool on, const char* name) {
        using Halvex::Events::EventManager;
        auto callback = Halvex::Events::EventManager::Handler<T>(this, &EventJournal::Write<T>);
        names_[typeid(T).name()] = name;
        if (on) {
            EventManager::Subscribe<T>(callback);
        } else {
            EventManager::UnSubscribe<T>(callback);
        }
    }
    template <class T> void Write(const T* record) {
        if (journal != nullptr) {
            journal->push_back(names_[typeid(T).name()] + (record == nullptr ? "(none)" : ""));
        }
    }
    void Each(bool on) {
        namespace UIE = Halvex::UI::Events;
        Note<UIE::LoadingEvent>(on, "Loading");
        Note<UIE::BigLoadingEvent>(on, "BigLoading");
        Note<UIE::CloseAllPanelsEvent>(on, "CloseAll");
        Note<UIE::MainMenuEvent>(on, "MainMenu");
        Note<UIE::InfoboardEvent>(on, "Infoboard");
        Note<UIE::ShowScoreboardEvent>(on, "ShowScoreboard");
        Note<UIE::MatchCompleteEvent>(on, "MatchComplete");
        Note<MatchEngine::UI::MatchStatisticsEvent>(on, "MatchStatistics");
    }
    std::map<std::string, std::string> names_;
};

/// Counts the medium rectangle's shows and hides, as the ad facade will receive them.
class AdRecorder : public Engine::Component, public Shell::Ads::MediumRectangleAds::Provider {
public:
    int shows = 0;
    int hides = 0;
    void ShowMediumBanner() override { ++shows; }
    void HideMediumBanner() override { ++hides; }
};

class MatchScreensWorld : public FocusWorld {
protected:
    MatchScreensWorld() {
        World().GetClock().SetTimeScale(MatchEngine::MatchPause::NORMAL_TIME_SCALE);
        Content::RegisterUITemplates();
        // The crest shapes of the team logos, as the game registers them with its scenes.
        Content::RegisterLogoMedia();
        Engine::Object& probe = Make("Journal");
        probe.AddComponent<EventJournal>().journal = &journal;
        ads = &Make("Ads").AddComponent<AdRecorder>();
        Shell::Ads::MediumRectangleAds::SetProvider(ads);
        pointers_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
    }
    void TearDown() override {
        // Closing the menu is what resumes; a bare toggle would find the menu open and pause
        // again from its closing hook.
        if (MatchEngine::MatchPause::IsPaused()) {
            Halvex::Events::EventManager::TriggerEmpty<UI::Events::CloseAllPanelsEvent>();
        }
        if (MatchEngine::MatchPause::IsPaused()) {
            MatchEngine::MatchPause::Pause();
        }
        pointers_.reset();
        Shell::Ads::MediumRectangleAds::SetProvider(nullptr);
        MatchEngine::MatchManager::Statistics.reset();
        MatchEngine::MatchManager::CurrentMatchDetails = MatchEngine::MatchDetails{};
        FocusWorld::TearDown();
    }

    /// A match's figures as the statistics screen reads them: the away side made no pass.
    static MatchEngine::Statistics::StatisticsManager& SampleStatistics() {
        MatchEngine::MatchManager::Statistics = std::make_unique<MatchEngine::Statistics::StatisticsManager>();
        auto& s = *MatchEngine::MatchManager::Statistics;
        s.possesioning.TeamPositioning = {53, 47};
        s.passing.Passes = {212, 0};
        s.passing.SuccesfulPasses = {180, 0};
        s.passing.PassingPercentage = {85, 0};
        s.shooting.Attempts = {9, 4};
        s.shooting.AttemptsOnTarget = {5, 1};
        s.runningDistance.TeamDistances = {250.0f, 42.0f};
        s.corners.CornerCount = {6, 2};
        s.ballWinning.Winnings = {31, 27};
        return s;
    }

    /// The shipped "UI/MatchUI" template, as the match loader makes it.
    Engine::Object& LoadMatchUI() {
        matchUI = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
        EXPECT_NE(nullptr, matchUI);
        Step();
        return *matchUI;
    }
    template <class T> T& Find() {
        T* found = matchUI != nullptr ? matchUI->GetComponentInChildren<T>(true) : nullptr;
        EXPECT_NE(nullptr, found);
        return *found;
    }
    Engine::Object* Child(Engine::Object& root, const std::string& name) {
        for (int i = 0; i < root.ChildCount(); ++i) {
            Engine::Object* child = root.Child(i);
            if (child->Name() == name) {
                return child;
            }
            if (Engine::Object* deeper = Child(*child, name)) {
                return deeper;
            }
        }
        return nullptr;
    }

    std::unique_ptr<Engine::Gui::EventSystem> pointers_;
    Engine::Object* matchUI = nullptr;
    AdRecorder* ads = nullptr;
    std::vector<std::string> journal;
};

} // namespace Halvex::Tests
