/*
 * Checks the two ways of reading the teams folder: LoadTeams builds the teams with everything they
 * refer to, while ListTeams gives only names and paths without loading an asset. Both must agree
 * on which teams exist and in what order. Each result is kept after the first call, so the tests
 * write their files before that call, and files written later show whether the result was really
 * kept. The fixture forgets the kept teams before and after each test.
 */
#include "framework/database/DatabaseService.h"

#include "engine/assets/ResourceStore.h"
#include "tests/framework/database/DatabaseFixture.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Halvex::Database::DatabaseService;
using Halvex::Tests::JoinLines;

class DatabaseServiceTest : public Halvex::Tests::DatabaseFixture {};

TEST_F(DatabaseServiceTest, ListsTheTeamsOfTheDatabaseFolderInPathOrderAndKeepsTheList) {
    // Players, kits and logos sort before the teams that name them: the listing must read them
    // without a team having made their types known first.
    root_.Write("Database/Kits/Zeta_Home", R"({"$type": "KitEntry", "Color1": "#112233FF"})");
    root_.Write("Database/Logos/Zeta", R"({"$type": "LogoEntry"})");
    // Player and team refer to each other, so loading has to resolve a cycle.
    root_.Write("Database/Players/Zeta/Orm", R"({"$type": "PlayerEntry", "Name": "Orm Vale",
                                                 "team": {"$ref": "Database/Teams/Zeta"}})");
    root_.Write("Database/Teams/Zeta", R"({"$type": "TeamEntry", "TeamName": "Zeta",
        "TeamLogo": {"$ref": "Database/Logos/Zeta"}, "HomeKit": {"$ref": "Database/Kits/Zeta_Home"},
        "Players": [{"$ref": "Database/Players/Zeta/Orm"}], "Formation": "_3_4_3"})");
    // Alpha is written after Zeta but expected before it, so the order cannot come from the order
    // of writing.
    root_.Write("Database/Teams/Alpha", R"({"$type": "TeamEntry", "TeamName": "Alpha"})");
    // The right type in the wrong folder: only the path keeps this team out.
    root_.Write("Elsewhere/Beta", R"({"$type": "TeamEntry", "TeamName": "Beta"})");

    const auto& teams = DatabaseService::LoadTeams();
    ASSERT_EQ(2u, teams.size()) << JoinLines(log_);
    EXPECT_EQ("Alpha", teams[0]->TeamName);
    EXPECT_EQ("Zeta", teams[1]->TeamName);
    EXPECT_EQ(Halvex::Data::Formations::_3_4_3, teams[1]->Formation);
    ASSERT_EQ(1u, teams[1]->Players.size());
    // The back-reference must reach the very team in the list, not a second copy loaded from the
    // same path.
    EXPECT_EQ(teams[1], teams[1]->Players[0]->team.lock());
    // The asset name is the last part of the path, while Name comes from the file's content.
    EXPECT_EQ("Orm", teams[1]->Players[0]->AssetName());
    EXPECT_EQ("Orm Vale", teams[1]->Players[0]->Name);
    EXPECT_TRUE(log_.Lines().empty()) << JoinLines(log_);

    root_.Write("Database/Teams/Gamma", R"({"$type": "TeamEntry", "TeamName": "Gamma"})");
    // The same address alone could hide a list refilled in place, so the size is checked too.
    EXPECT_EQ(&teams, &DatabaseService::LoadTeams());
    EXPECT_EQ(2u, DatabaseService::LoadTeams().size()) << "loaded once";
}

TEST_F(DatabaseServiceTest, TheTeamListingNamesWhatLoadingTheTeamsGivesAndReadsNothingTheyName) {
    // A match lists the teams and loads its two alone: the listing must agree with a full load,
    // whatever the order of the fields, and leave players, kits and logos unread.
    root_.Write("Database/Kits/Zeta_Home", R"({"$type": "KitEntry", "Color1": "#112233FF"})");
    root_.Write("Database/Players/Zeta/Orm", R"({"$type": "PlayerEntry", "Name": "Orm Vale",
                                                 "team": {"$ref": "Database/Teams/Zeta"}})");
    root_.Write("Database/Teams/Zeta", R"({"TeamName": "Zeta \u00c5s", "HomeKit": {"$ref": "Database/Kits/Zeta_Home"},
        "Players": [{"$ref": "Database/Players/Zeta/Orm"}], "$type": "TeamEntry"})");
    root_.Write("Database/Teams/Alpha", R"({"$type": "TeamEntry", "TeamName": "Alpha", "Formation": "_3_4_3"})");
    root_.Write("Database/Teams/Nameless", R"({"$type": "TeamEntry", "Formation": "_3_4_3"})");
    // Only a TeamName at the top level counts; the one inside the kit comes first and must be
    // passed over.
    root_.Write("Database/Teams/Nested", R"({"$type": "TeamEntry", "HomeKit": {"TeamName": "Not this"},
                                             "TeamName": "Nested"})");
    // This file and the next two must be missing from both results: a name that is not a string, a
    // type that is not a string, and another type.
    root_.Write("Database/Teams/NotAName", R"({"$type": "TeamEntry", "TeamName": 7})");
    root_.Write("Database/Teams/NotAType", R"({"$type": ["TeamEntry"], "TeamName": "Wrong"})");
    root_.Write("Database/Teams/Kit", R"({"$type": "KitEntry", "TeamName": "Kit"})");

    const auto& listed = DatabaseService::ListTeams();
    // This has to be checked before LoadTeams runs, since that call does load assets.
    EXPECT_EQ(0u, Engine::ResourceStore::LoadedCount()) << "nothing loaded to list the teams";
    std::vector<std::string> names;
    for (const auto& team : listed) {
        names.push_back(team.name);
    }
    // The order is by path, not by name: "New Team", the default name of Nameless, comes before
    // "Nested", although sorting by name would swap them.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "New Team", "Nested", "Zeta \u00c5s"}), names);
    EXPECT_EQ("Database/Teams/Zeta", listed.back().path);

    const auto& loaded = DatabaseService::LoadTeams();
    // Equal sizes are required before both lists are read by one index.
    ASSERT_EQ(listed.size(), loaded.size()) << JoinLines(log_);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i]->TeamName, listed[i].name);
        EXPECT_EQ(loaded[i]->Path(), listed[i].path);
    }
    EXPECT_EQ(&listed, &DatabaseService::ListTeams()) << "listed once";
}

TEST_F(DatabaseServiceTest, AnEmptyDatabaseIsKeptAsEmpty) {
    EXPECT_TRUE(DatabaseService::LoadTeams().empty());
    // Had the service taken an empty list to mean "not loaded yet", the second call would read the
    // folder again and find this team.
    root_.Write("Database/Teams/Late", R"({"$type": "TeamEntry"})");
    EXPECT_TRUE(DatabaseService::LoadTeams().empty());
}

} // namespace
