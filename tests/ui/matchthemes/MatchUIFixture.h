#pragma once
/// A shipped match with the shipped match interface: the stadium loaded, the interface made
/// and told of the coming match, then the match built (Portugal at home against Brazil, both
/// computer-run). The kick-off counter runs from the build on.

#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/StadiumScene.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/statistics/StatisticsManager.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBodyTemplate.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {

class MatchUIFixture : public HeadlessWorld {
protected:
    MatchUIFixture() {
        World().GetClock().SetTimeScale(1.5f);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
    }
    ~MatchUIFixture() override {
        MatchEngine::MatchManager::Hooks = MatchEngine::MatchManager::CreationHooks{};
        MatchEngine::MatchManager::AllPlayers.clear();
        MatchEngine::MatchManager::Statistics.reset();
        MatchEngine::MatchManager::CurrentMatchDetails = MatchEngine::MatchDetails{};
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
    }
    void TearDown() override {
        if (auto* table = MatchEngine::Tactics::PlayableFormations::Current()) {
            table->Formations.ReleaseAll();
        }
        render_.reset();
        HeadlessWorld::TearDown();
    }

    void SetUp() override {
        HeadlessWorld::SetUp();
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{});
        Content::RegisterContentScenes();
        auto load = World().LoadSceneAsync(Content::StadiumSceneName(Content::DayTime::Afternoon));
        ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }, 30));
        Content::InstantiateMatchTemplate();
        manager_ = MatchEngine::MatchManager::Current();
        ASSERT_NE(nullptr, manager_);
        ui_ = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
        ASSERT_NE(nullptr, ui_);
        auto request = std::make_shared<Shared::Responses::MatchCreateRequest>(
            Content::HeadlessMatch::FindTeam("Portugal"), Content::HeadlessMatch::FindTeam("Brazil"));
        request->userTeam = Shared::Responses::MatchCreateRequest::UserTeam::None;
        Halvex::Events::EventManager::Trigger(UI::MatchThemes::MatchEvents::UpcomingMatchEvent(*request));
        MatchEngine::MatchDetails details(request, false, false);
        MatchEngine::MatchManager::SetMatchDetailsEarly(details);
        Engine::Task<void> build = MatchEngine::MatchManager::CreateMatch(details);
        RunUntil([&] { return build.IsDone(); }, 120);
        ASSERT_TRUE(build.IsCompleted());
        request_ = request;
    }

    std::unique_ptr<Engine::RenderSystem> render_;
    MatchEngine::MatchManager* manager_ = nullptr;
    Engine::Object* ui_ = nullptr;
    std::shared_ptr<Shared::Responses::MatchCreateRequest> request_;
};

} // namespace Halvex::Tests
