#pragma once
/// Teams built in code over a resource root of the test's own, with the skill schemas a test
/// writes for it.

#include "engine/core/Log.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/PositionSkillRules.h"
#include "framework/database/TeamEntry.h"
#include "tests/engine/assets/AssetTestFiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {

class DatabaseFixture : public ::testing::Test {
protected:
    DatabaseFixture() {
        Database::PositionSkillRules::ForgetCurrentForTests();
        Database::DatabaseService::ForgetTeamsForTests();
    }
    ~DatabaseFixture() override {
        Database::PositionSkillRules::ForgetCurrentForTests();
        Database::DatabaseService::ForgetTeamsForTests();
    }

    /// Writes "Singletons/PositionSkillRules" with these schemas (a JSON array's content).
    void WriteSchemas(const std::string& schemas) const {
        root_.Write("Singletons/PositionSkillRules",
                    R"({"$type": "PositionSkillRules", "PreferredSkillsForOverallCalc": [)" + schemas + "]}");
    }

    /// A schema rating every position, every skill weighing 1.
    static std::string EqualSchema() {
        return R"({"position": 8388606, "strength": 1, "acceleration": 1, "topSpeed": 1, "dribbleSpeed": 1,
                   "jump": 1, "tackling": 1, "ballKeeping": 1, "passing": 1, "longBall": 1, "agility": 1,
                   "shooting": 1, "shootPower": 1, "positioning": 1, "reaction": 1, "ballControl": 1})";
    }

    /// A schema rating every position from the named skills only, with the given weights.
    static std::string SchemaOf(const std::string& weights, const std::string& position = "8388606") {
        return R"({"position": )" + position + R"(, "strength": 0, "acceleration": 0, "topSpeed": 0,
                   "dribbleSpeed": 0, "jump": 0, "tackling": 0, "ballKeeping": 0, "passing": 0, "longBall": 0,
                   "agility": 0, "shooting": 0, "shootPower": 0, "positioning": 0, "reaction": 0,
                   "ballControl": 0)" +
               (weights.empty() ? "" : ", " + weights) + "}";
    }

    /// A team of `count` players with back-references; every skill 50.
    static std::shared_ptr<Database::TeamEntry>
    MakeTeam(const std::string& name, std::size_t count = 11,
             Data::Formations formation = Data::Formations::_4_4_2) {
        auto team = std::make_shared<Database::TeamEntry>();
        team->TeamName = name;
        team->Formation = formation;
        for (std::size_t i = 0; i < count; ++i) {
            auto player = std::make_shared<Database::PlayerEntry>();
            player->Name = name + " " + std::to_string(i + 1);
            player->team = team;
            team->Players.push_back(player);
        }
        return team;
    }

    TempResourceRoot root_;
    Engine::LogCapture log_;
};

} // namespace Halvex::Tests
