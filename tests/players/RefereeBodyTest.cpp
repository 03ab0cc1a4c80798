/*
 * Builds officials on a body template that stands in a real model, then checks what their
 * constructors leave behind: who shows the flag and whether physics is off. The template is
 * registered in the fixture's constructor, before a test makes its first official.
 */
#include "engine/core/Math.h"
#include "match/MatchStatus.h"
#include "players/playercontroller/PlayerGraphic.h"
#include "players/referee/LinemanReferee.h"
#include "players/referee/MiddleReferee.h"
#include "tests/players/BodyFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Players::Referee::LinemanReferee;
using Players::Referee::MiddleReferee;

/// The game's body, with a graphic and a hidden flag in its model, worn by officials.
class OfficialsOnTheGameBody : public BodyTest {
protected:
    OfficialsOnTheGameBody() {
        // Runs anew for each body, so each official has a flag of his own and raising one cannot
        // show on another.
        Engine::ObjectTemplates::Register(BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& root = BuildBody();
            Engine::Object* model = root.FindChild("Model");
            Engine::Object& flag = Engine::Object::Create("Flag", model);
            flag.SetActive(false);
            model->AddComponent<Players::PlayerController::PlayerGraphic>().SetRefereeFlagObject(&flag);
            return root;
        });
    }
    template <class T> std::unique_ptr<T> Official() {
        auto card = PlayerAssets::Card(Data::Positions::ST, 0);
        card->Player->height = 180;
        card->Player->weight = 80;
        return std::make_unique<T>(card, nullptr, nullptr);
    }
    // Reads false for a missing model or flag too, so the referee's false only means something
    // beside the linesman's true, which proves the lookup works on this template.
    static bool FlagShown(const Players::PlayerBase& p) {
        Engine::Object* model = p.body.Get()->FindChild("Model");
        Engine::Object* flag = model != nullptr ? model->FindChild("Flag") : nullptr;
        return flag != nullptr && flag->IsActive();
    }
};

TEST_F(OfficialsOnTheGameBody, OnlyTheLinesmenRaiseTheirFlagAndTheirPhysicsStaysOff) {
    auto linesman = Official<LinemanReferee>();
    auto referee = Official<MiddleReferee>();
    EXPECT_TRUE(FlagShown(*linesman));
    EXPECT_FALSE(FlagShown(*referee));
    EXPECT_FALSE(linesman->IsPhysicsEnabled());
    EXPECT_FALSE(referee->IsPhysicsEnabled());
}

} // namespace
} // namespace Halvex::Tests
