#pragma once
/// The shipped stadium with the shipped match in it, built as the game builds it (Portugal at
/// home against Brazil, both computer-run), on a null renderer. The statics a match leaves
/// behind (hooks, players, statistics, details, body and formation tables) are reset on both
/// sides of each test. Header only, for the suites that link the game's content.

#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/scenes/StadiumScene.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "framework/database/DatabaseService.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "match/statistics/StatisticsManager.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBodyTemplate.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {

class ShippedStadiumWorld : public HeadlessWorld {
protected:
    ShippedStadiumWorld() {
        World().GetClock().SetTimeScale(1.5f);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
    }
    ~ShippedStadiumWorld() override {
        MatchEngine::MatchManager::Hooks = MatchEngine::MatchManager::CreationHooks{};
        MatchEngine::MatchManager::AllPlayers.clear();
        MatchEngine::MatchManager::Statistics.reset();
        MatchEngine::MatchManager::CurrentMatchDetails = MatchEngine::MatchDetails{};
        MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
    }
    void TearDown() override {
        MatchEngine::Tactics::PlayableFormations::ReleaseMatchTactics();
        render_.reset();
        HeadlessWorld::TearDown();
    }

    /// The afternoon stadium loaded with the match template in it; `manager_` is its manager.
    void LoadStadium() {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{});
        Content::RegisterContentScenes();
        auto load = World().LoadSceneAsync(Content::StadiumSceneName(Content::DayTime::Afternoon));
        ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }, 30));
        Content::InstantiateMatchTemplate();
        manager_ = MatchEngine::MatchManager::Current();
        ASSERT_NE(nullptr, manager_);
    }

    /// Portugal at home against Brazil, both computer-run.
    static std::shared_ptr<Shared::Responses::MatchCreateRequest> ComputerMatch() {
        auto request = std::make_shared<Shared::Responses::MatchCreateRequest>(
            Content::HeadlessMatch::FindTeam("Portugal"), Content::HeadlessMatch::FindTeam("Brazil"));
        request->userTeam = Shared::Responses::MatchCreateRequest::UserTeam::None;
        return request;
    }

    /// Builds the match `request` asks for and waits until it stands.
    void BuildMatch(const std::shared_ptr<Shared::Responses::MatchCreateRequest>& request) {
        MatchEngine::MatchDetails details(request, false, false);
        MatchEngine::MatchManager::SetMatchDetailsEarly(details);
        Engine::Task<void> build = MatchEngine::MatchManager::CreateMatch(details);
        RunUntil([&] { return build.IsDone(); }, 120);
        ASSERT_TRUE(build.IsCompleted());
    }

    std::unique_ptr<Engine::RenderSystem> render_;
    MatchEngine::MatchManager* manager_ = nullptr;
};

} // namespace Halvex::Tests
