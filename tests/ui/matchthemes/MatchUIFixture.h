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
#include "tests/support/ShippedStadiumWorld.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {

class MatchUIFixture : public ShippedStadiumWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        LoadStadium();
        if (HasFatalFailure()) {
            return;
        }
        ui_ = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
        ASSERT_NE(nullptr, ui_);
        auto request = ComputerMatch();
        Halvex::Events::EventManager::Trigger(UI::MatchThemes::MatchEvents::UpcomingMatchEvent(*request));
        BuildMatch(request);
        if (HasFatalFailure()) {
            return;
        }
        request_ = request;
    }

    Engine::Object* ui_ = nullptr;
    std::shared_ptr<Shared::Responses::MatchCreateRequest> request_;
};

} // namespace Halvex::Tests
