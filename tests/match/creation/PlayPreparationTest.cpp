// What play reads for the first time at a keeper's save, a cross, a shot or a corner is read with the
// match set-up, so that no file is read in play.

#include "engine/assets/ResourceStore.h"
#include "framework/database/PositionSkillRules.h"
#include "framework/engineoptions/EngineOptions_BallDropPredictionForCrosses.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/engineoptions/EngineOptions_ShootingSettings.h"
#include "framework/engineoptions/GKSettings.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "tests/match/creation/CreationFixture.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine::EngineOptions;

class PlayPreparation : public CreationFixture {};

TEST_F(PlayPreparation, TheTuningTablesOfPlayAreReadWithTheSetUp) {
    Create();
    const std::size_t loaded = Engine::ResourceStore::LoadedCount();
    const void* tables[] = {
        Database::PositionSkillRules::Current(),  EngineOptions_BallHitAnimations::Current(),
        GKSettings::Current(),                    EngineOptions_BallDropPredictionForCrosses::Current(),
        EngineOptions_CrossBallSettings::Current(), EngineOptions_ShootingSettings::Current(),
        MatchEngine::FieldPositions::AttackerCornerPositioning::Current(),
        MatchEngine::FieldPositions::DefenderCornerPositioning::Current(),
    };
    for (const void* table : tables) {
        EXPECT_NE(nullptr, table) << "shipped with the content";
    }
    EXPECT_EQ(loaded, Engine::ResourceStore::LoadedCount()) << "no table is read after the set-up";
}

} // namespace
} // namespace Halvex::Tests
