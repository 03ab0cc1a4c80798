/*
 * Tests an asset store end to end: each store test writes JSON files under a temporary resource
 * root, asks the store for a typed object, then checks the object, its identity and the captured
 * log lines. The store keeps loaded instances and type registrations between calls, so the order
 * of writing, loading and resetting matters. Files go in before the load that reads them, and a
 * log capture is opened before the load it watches. Setting the root again makes the store forget
 * what it loaded. The closing test covers only how the resource root is chosen.
 */
#include "engine/assets/ResourceStore.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/engine/assets/SampleAssets.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using namespace Halvex::Tests::Samples;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::ResourceStore;
using EngineOptions::EngineSettings;
using Halvex::Tests::JoinLines;

// Googletest builds a new fixture object for every test, so files written by one test are not in
// the folder of the next. The type registrations are made once for the suite and stay in place.
class Assets : public ::testing::Test {
protected:
    // EngineSettings is not registered here, because the tests ask for it by its own C++ type. The
    // types below are also found by name alone, as in {"$type": "Circle"} inside a Shape field.
    static void SetUpTestSuite() {
        // The game registers its asset types at start-up; types only reached through a base
        // ("$type" inside) or a listing could not be found otherwise.
        Engine::AssetTypes::Register<Circle>();
        Engine::AssetTypes::Register<Box>();
        Engine::AssetTypes::Register<SkillSchema>();
        Engine::AssetTypes::Register<PlayerEntry>();
        Engine::AssetTypes::Register<TeamEntry>();
        Engine::AssetTypes::Register<LogoEntry>();
    }

    // Writes a complete reference cycle: the team file points to each player, every player file
    // points back to the team, and the team also points to one shared logo. The full path goes
    // into TeamName as well. A second call for another team rewrites the logo with the same text,
    // so both teams refer to one file.
    void WriteTeam(const std::string& team, const std::vector<std::string>& players) const {
        std::string refs;
        for (const std::string& p : players) {
            // The separator is added only once refs holds something, so players A and B give
            // {"$ref": "A"}, {"$ref": "B"} with no leading comma. An empty list leaves refs empty
            // and the array becomes [].
            refs += (refs.empty() ? "" : ", ") + std::string(R"({"$ref": ")") + p + R"("})";
        }
        root_.Write(team, R"({"$type": "TeamEntry", "TeamName": ")" + team + R"(", "Players": [)" + refs +
                              R"(], "TeamLogo": {"$ref": "Database/Logos/Shared"}})");
        for (std::size_t i = 0; i < players.size(); ++i) {
            // The id is the player's position in the list, which lets a test check that the order
            // of references survives loading.
            root_.Write(players[i], R"({"$type": "PlayerEntry", "id": )" + std::to_string(i) +
                                        R"(, "team": {"$ref": ")" + team + R"("}})");
        }
        root_.Write("Database/Logos/Shared", R"({"$type": "LogoEntry", "TeamLogoColor1": "#FF000080"})");
    }

    // The tests load without setting a root first, so they rely on this object having already
    // pointed the store at its folder. Write takes a resource path without the ".json" ending,
    // while Path gives the folder for direct file work.
    Halvex::Tests::TempResourceRoot root_;
};

// One settings file holds a value for each kind of field, and a single load must turn all of them
// into C++ values without logging. The team is written first because DefaultTeam refers to it, and
// a reference without a target makes the whole load fail.
TEST_F(Assets, ReadsEveryFieldKind) {
    WriteTeam("Database/Brazil", {"Database/Players/Pele"});
    root_.Write("Singletons/EngineSettings", R"({
        "$type": "EngineSettings",
        "PassCount": -3,
        "ShootPower": 0.1,
        "Precise": 0.1,
        "UseAssist": false,
        "Title": "Jo\u00e3o \u2192 \ud83c\udfc6",
        "DayTime": "Night",
        "Preferred": ["GK", "ST"],
        "Unnamed": 7,
        "KickOffSpot": [1, 2.5, -3],
        "Weights": [1, 2, 3, 4],
        "Facing": [0, 0.70710677, 0, 0.70710677],
        "Tint": [0.25, 0.5, 0.75, 1],
        "Accent": "#FF8000cc",
        "Thresholds": [5, 10, 20],
        "Switches": [true, false, true],
        "MainZone": {"Label": "box", "Size": [16.5, 40.3]},
        "Zones": [{"Label": "a"}, {"Enabled": false}],
        "Shape": {"$type": "Circle", "Scale": 2, "Radius": 3},
        "Shapes": [{"$type": "Box", "Size": [4, 5]}, null, {"Scale": 7}],
        "SpeedByTime": [{"Id": "Night", "Val": 0.5}, {"Id": "Morning", "Val": 2}],
        "ShootPowerByDistanceCurve": {"keys": [{"time": 0, "value": 10}, {"time": 30, "value": 25, "inTangent": 1}]},
        "SkinColors": {"colorKeys": [{"time": 0, "color": [1, 0, 0]}, {"time": 1, "color": [0, 0, 1]}]},
        "BallTemplate": {"$asset": "Balls/Classic"},
        "DefaultTeam": {"$ref": "Database/Brazil"}
    })");

    // Opened after the files are written and before the load, so the lines it holds come from
    // reading the assets.
    LogCapture capture;
    auto settings = ResourceStore::Singleton<EngineSettings>();
    ASSERT_NE(nullptr, settings) << JoinLines(capture);
    EXPECT_TRUE(capture.Lines().empty()) << JoinLines(capture);

    // The name is the last segment of the resource path, here of "Singletons/EngineSettings".
    EXPECT_EQ("EngineSettings", settings->Name());
    EXPECT_EQ(-3, settings->passCount);
    EXPECT_EQ(0.1f, settings->shootPower);
    // The same JSON number 0.1 feeds a float and a double. 0.1f and 0.1 are different values, so
    // this check fails if the double field is read by way of a float.
    EXPECT_EQ(0.1, settings->precise);
    EXPECT_FALSE(settings->useAssist);
    EXPECT_EQ("Jo\xc3\xa3o \xe2\x86\x92 \xf0\x9f\x8f\x86", settings->title);
    EXPECT_EQ(DayTimes::Night, settings->dayTime);
    // A flags field takes an array of names and merges them into one value: "GK" and "ST" together
    // give 17, which is 16 + 1.
    EXPECT_EQ(17u, static_cast<unsigned>(settings->preferred));
    // This enum has no member names to look up, so the file gives the number 7, the value of
    // Second.
    EXPECT_EQ(Unnamed::Second, settings->unnamed);
    EXPECT_EQ(Engine::Vector3(1.0f, 2.5f, -3.0f), settings->kickOffSpot);
    EXPECT_EQ(Engine::Vector4(1.0f, 2.0f, 3.0f, 4.0f), settings->weights);
    EXPECT_FLOAT_EQ(0.70710677f, settings->facing.y);
    EXPECT_FLOAT_EQ(0.70710677f, settings->facing.w);
    EXPECT_EQ(0.0f, settings->facing.x);
    EXPECT_EQ((Engine::Color{0.25f, 0.5f, 0.75f, 1.0f}), settings->tint);
    // Colour text has two hex digits per channel, alpha last, each divided by 255: FF is 255/255 =
    // 1, 80 is 128/255, 00 is 0 and cc is 204/255. Lower-case digits are accepted too.
    EXPECT_EQ((Engine::Color{1.0f, 128.0f / 255.0f, 0.0f, 204.0f / 255.0f}), settings->accent);
    EXPECT_EQ((std::vector<int>{5, 10, 20}), settings->thresholds);
    EXPECT_EQ((std::vector<bool>{true, false, true}), settings->switches);
    // MainZone leaves out Enabled, so it keeps the default true. The two zones below show the
    // other defaults in the same way: size {2, 3} and label "zone".
    EXPECT_EQ((Zone{"box", {16.5f, 40.3f}, true}), settings->mainZone);
    ASSERT_EQ(2u, settings->zones.size());
    EXPECT_EQ((Zone{"a", {2.0f, 3.0f}, true}), settings->zones[0]);
    EXPECT_EQ((Zone{"zone", {2.0f, 3.0f}, false}), settings->zones[1]);

    // The field is declared as the base type, so the cast shows that "$type" chose the class that
    // was built and that its own field, Radius, was read along with the inherited Scale.
    auto* circle = dynamic_cast<Circle*>(settings->shape.get());
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(2.0f, circle->scale);
    EXPECT_EQ(3.0f, circle->radius);
    ASSERT_EQ(3u, settings->shapes.size());
    auto* box = dynamic_cast<Box*>(settings->shapes[0].get());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(Engine::Vector2(4.0f, 5.0f), box->size);
    // A null element keeps its place in the array, so the later shape stays at index 2 instead of
    // moving up.
    EXPECT_EQ(nullptr, settings->shapes[1]);
    ASSERT_NE(nullptr, settings->shapes[2]);
    // typeid compares the exact class, where a dynamic_cast to Shape would also accept a Circle or
    // a Box.
    EXPECT_EQ(typeid(Shape), typeid(*settings->shapes[2])) << "no \"$type\": the declared type";
    EXPECT_EQ(7.0f, settings->shapes[2]->scale);

    // Table entries keep the order of the file: Night comes first because it is written first.
    ASSERT_EQ(2u, settings->speedByTime.entries.size());
    EXPECT_EQ(DayTimes::Night, settings->speedByTime.entries[0].id);
    EXPECT_EQ(0.5f, settings->speedByTime.entries[0].val);
    EXPECT_EQ(DayTimes::Morning, settings->speedByTime.entries[1].id);

    // Outside its keys the curve holds the nearest end value: time -1 lies before the key at 0 and
    // gives 10, time 40 lies after the key at 30 and gives 25.
    EXPECT_EQ(10.0f, settings->shootPowerByDistanceCurve.Evaluate(-1.0f));
    EXPECT_EQ(25.0f, settings->shootPowerByDistanceCurve.Evaluate(40.0f));
    EXPECT_EQ(1.0f, settings->shootPowerByDistanceCurve.Keys()[1].inTangent);
    // Halfway between red at 0 and blue at 1, each channel is the mean of the two, so (0.5, 0,
    // 0.5). The file gives no alpha keys, and alpha comes out as 1.
    EXPECT_EQ((Engine::Color{0.5f, 0.0f, 0.5f, 1.0f}), settings->skinColors.Evaluate(0.5f));
    EXPECT_EQ("Balls/Classic", settings->ballTemplate.key);
    // This compares pointers: the reference must lead to the very instance the store hands out for
    // that path, not to an equal copy.
    EXPECT_EQ(ResourceStore::Get<TeamEntry>("Database/Brazil"), settings->defaultTeam);
}

// The expected values come from a freshly constructed object instead of literals, so a changed
// default needs no change here. The rule also reaches into nested records: MainZone sets only
// Label and keeps its own default size and flag.
TEST_F(Assets, MissingFieldsKeepTheConstructorDefaults) {
    root_.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings", "MainZone": {"Label": "x"}})");
    const EngineSettings defaults;
    auto settings = ResourceStore::Singleton<EngineSettings>();
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(defaults.passCount, settings->passCount);
    EXPECT_EQ(defaults.shootPower, settings->shootPower);
    EXPECT_EQ(defaults.title, settings->title);
    EXPECT_EQ(defaults.preferred, settings->preferred);
    EXPECT_EQ(defaults.thresholds, settings->thresholds);
    EXPECT_EQ(defaults.tint, settings->tint);
    EXPECT_EQ(defaults.shootPowerByDistanceCurve, settings->shootPowerByDistanceCurve);
    EXPECT_EQ((Zone{"x", {2.0f, 3.0f}, true}), settings->mainZone);
    EXPECT_EQ(nullptr, settings->shape);
    EXPECT_TRUE(settings->ballTemplate.Empty());
}

// An unknown field costs a warning, not the load. The file has four: ShootPowr, Zones[1].Lable,
// Zones[1].PassCount and the outer Label. Array positions in the reported field path count from
// zero.
TEST_F(Assets, UnknownFieldWarnsWithFileAndFieldAndTheAssetStillLoads) {
    root_.Write(
        "Singletons/EngineSettings",
        R"({"$type": "EngineSettings", "ShootPowr": 3, "Zones": [{"Label": "a"}, {"Lable": "b", "PassCount": 1}],
            "PassCount": 9, "Label": "c"})");
    LogCapture capture;
    auto settings = ResourceStore::Singleton<EngineSettings>();
    ASSERT_NE(nullptr, settings);
    // PassCount stands after the unknown fields in the file, so reading has to go on past them.
    EXPECT_EQ(9, settings->passCount);
    EXPECT_EQ(4, capture.CountContaining("unknown field", LogLevel::Warning)) << JoinLines(capture);
    // A zone has no PassCount and the settings no Label: that the record around or inside
    // reads a field of that name makes no difference.
    EXPECT_EQ(1, capture.CountContaining("Singletons/EngineSettings.json: Zones[1].PassCount:", LogLevel::Warning))
        << JoinLines(capture);
    EXPECT_EQ(1, capture.CountContaining("Singletons/EngineSettings.json: Label:", LogLevel::Warning))
        << JoinLines(capture);
    EXPECT_EQ(1, capture.CountContaining("Singletons/EngineSettings.json: ShootPowr:", LogLevel::Warning))
        << JoinLines(capture);
    EXPECT_EQ(1,
              capture.CountContaining("Singletons/EngineSettings.json: Zones[1].Lable:", LogLevel::Warning))
        << JoinLines(capture);
}

// Players hold their team through a weak pointer, while the team holds its players through strong
// ones. Loading must end despite the cycle and give one object per path, whichever file is asked
// for first.
TEST_F(Assets, BackReferenceCycleLoadsToSharedInstances) {
    const std::vector<std::string> players = {"Database/Players/Alef", "Database/Players/Bento",
                                              "Database/Players/Caio"};
    WriteTeam("Database/Brazil", players);
    WriteTeam("Database/Argentina", {"Database/Players/Dario"});

    LogCapture capture;
    // Load from a player first: the cycle is entered from its other end.
    auto caio = ResourceStore::Get<PlayerEntry>("Database/Players/Caio");
    ASSERT_NE(nullptr, caio) << JoinLines(capture);
    auto brazil = ResourceStore::Get<TeamEntry>("Database/Brazil");
    ASSERT_NE(nullptr, brazil);
    // The weak pointer locks because the store itself keeps the team alive. Only the player was
    // requested up to that point, so the team came in through the player's reference.
    EXPECT_EQ(brazil, caio->team.lock());
    EXPECT_EQ("Brazil", brazil->Name());
    EXPECT_EQ("Database/Brazil", brazil->Path());

    ASSERT_EQ(3u, brazil->players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(ResourceStore::Get<PlayerEntry>(players[i]), brazil->players[i]);
        EXPECT_EQ(brazil, brazil->players[i]->team.lock());
        // WriteTeam numbered the players by position, so a matching id proves that the list kept
        // the order of the file.
        EXPECT_EQ(static_cast<int>(i), brazil->players[i]->id);
    }
    EXPECT_EQ(caio, brazil->players[2]);
    EXPECT_EQ("Caio", caio->Name());

    auto argentina = ResourceStore::Get<TeamEntry>("Database/Argentina");
    ASSERT_NE(nullptr, argentina);
    EXPECT_EQ(brazil->teamLogo, argentina->teamLogo) << "one instance per path";
    // The logo's alpha is hex 80, that is 128/255 or about 0.502. Times ten it rounds to 5, and
    // divided by ten it gives exactly 0.5.
    EXPECT_EQ(0.5f, std::round(argentina->teamLogo->color1.a * 10.0f) / 10.0f);
    EXPECT_TRUE(capture.Lines().empty()) << JoinLines(capture);
}

TEST_F(Assets, BackReferencesKeepNothingAlive) {
    WriteTeam("Database/Brazil", {"Database/Players/Alef", "Database/Players/Bento"});
    // Get returns a temporary strong pointer that is gone at the end of the statement. If the weak
    // pointer is still valid afterwards, the store is what owns the asset.
    std::weak_ptr<TeamEntry> team = ResourceStore::Get<TeamEntry>("Database/Brazil");
    std::weak_ptr<PlayerEntry> player = ResourceStore::Get<PlayerEntry>("Database/Players/Alef");
    ASSERT_FALSE(team.expired());
    ASSERT_FALSE(player.expired());
    // Forgetting the loaded assets frees the whole team with its players: no cycle holds them.
    ResourceStore::SetRoot(root_.Path());
    EXPECT_TRUE(team.expired());
    EXPECT_TRUE(player.expired());

    // A copy made in code is a record of its own: no name, and it shares the loaded players.
    auto loaded = ResourceStore::Get<TeamEntry>("Database/Brazil");
    ASSERT_NE(nullptr, loaded);
    // The copy constructor copies the fields but not the identity given by the store. The player
    // pointers are copied as pointers, so both teams refer to the same player objects.
    auto clone = std::make_shared<TeamEntry>(*loaded);
    EXPECT_EQ("", clone->Name());
    EXPECT_EQ("", clone->Path());
    EXPECT_EQ(loaded->players, clone->players);
}

// One row of the failure table. The files map goes from resource path to JSON text and may include
// files that the settings only refer to. An empty error stands for a message of which just the
// beginning is compared.
struct BrokenCase {
    const char* what;
    std::map<std::string, std::string> files;
    /// The one error line, in full.
    std::string error;
};

TEST_F(Assets, BrokenFileFailsWithOneErrorNamingFileAndField) {
    const std::string settings = "Singletons/EngineSettings";
    // Wraps the given fields in an otherwise valid settings object, so the tested field is the one
    // thing wrong. "PassCount": 2.5 becomes {"$type": "EngineSettings", "PassCount": 2.5}.
    const auto withField = [](const std::string& fields) {
        return std::map<std::string, std::string>{
            {"Singletons/EngineSettings", R"({"$type": "EngineSettings", )" + fields + "}"}};
    };
    const BrokenCase cases[] = {
        {"bad JSON syntax",
         {{settings, "{\"$type\": \"EngineSettings\",\n \"PassCount\": 3,\n}"}},
         "Singletons/EngineSettings.json: parse error at line 3, column 1: syntax error while parsing object "
         "key "
         "- unexpected '}'; expected string literal"},
        {"truncated file", {{settings, R"({"$type": "EngineSettings", "PassCount": )"}}, ""},
        {"wrong type", withField(R"("ShootPower": "strong")"),
         R"(Singletons/EngineSettings.json: ShootPower: expected a number, got string "strong")"},
        {"int given a fraction", withField(R"("PassCount": 2.5)"),
         "Singletons/EngineSettings.json: PassCount: expected an integer, got number 2.5"},
        {"int out of range", withField(R"("PassCount": 3000000000)"),
         "Singletons/EngineSettings.json: PassCount: expected an integer from -2147483648 to 2147483647, got "
         "number 3000000000"},
        {"float out of range", withField(R"("ShootPower": 1e39)"),
         "Singletons/EngineSettings.json: ShootPower: expected a number within the float range, got number "
         "1e+39"},
        {"short vector", withField(R"("KickOffSpot": [1, 2])"),
         "Singletons/EngineSettings.json: KickOffSpot: expected 3 numbers, got array [1,2]"},
        {"short vector inside an array of records", withField(R"("Zones": [{}, {"Size": [1]}])"),
         "Singletons/EngineSettings.json: Zones[1].Size: expected 2 numbers, got array [1]"},
        {"bad colour text", withField(R"("Tint": "#FF00")"),
         R"(Singletons/EngineSettings.json: Tint: expected 4 numbers or "#RRGGBBAA", got string "#FF00")"},
        {"unknown enum member", withField(R"("DayTime": "Noon")"),
         R"(Singletons/EngineSettings.json: DayTime: expected a member of DayTimes, got string "Noon")"},
        {"unknown flag member", withField(R"("Preferred": ["GK", "XX"])"),
         R"(Singletons/EngineSettings.json: Preferred[1]: expected a member of Positions, got string "XX")"},
        {"name for an enum without names", withField(R"("Unnamed": "Second")"),
         R"(Singletons/EngineSettings.json: Unnamed: expected a number (Unnamed has no member names), got string "Second")"},
        {"record that is not an object", withField(R"("MainZone": [1])"),
         "Singletons/EngineSettings.json: MainZone: expected an object, got array [1]"},
        {"array that is not an array", withField(R"("Thresholds": 5)"),
         "Singletons/EngineSettings.json: Thresholds: expected an array, got number 5"},
        {"keyed table entry with a bad key", withField(R"("SpeedByTime": [{"Id": "Night"}, {"Id": 1.5}])"),
         "Singletons/EngineSettings.json: SpeedByTime[1].Id: expected an integer, got number 1.5"},
        {"bad curve key",
         withField(
             R"("ShootPowerByDistanceCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}, {"time": "x", "value": 3}]})"),
         R"(Singletons/EngineSettings.json: ShootPowerByDistanceCurve.keys[2].time: expected a number, got string "x")"},
        {"unknown $type",
         {{settings, R"({"$type": "Nope"})"}},
         R"(Singletons/EngineSettings.json: $type: unknown type "Nope")"},
        {"missing $type",
         {{settings, R"({"PassCount": 1})"}},
         "Singletons/EngineSettings.json: $type: expected the name of a data asset type, got nothing"},
        {"not an object",
         {{settings, R"([1, 2])"}},
         R"(Singletons/EngineSettings.json: expected an object with a "$type", got array [1,2])"},
        {"unknown polymorphic $type", withField(R"("Shape": {"$type": "Triangle"})"),
         R"(Singletons/EngineSettings.json: Shape.$type: unknown type "Triangle")"},
        {"polymorphic $type of another family", withField(R"("Shape": {"$type": "LogoEntry"})"),
         R"(Singletons/EngineSettings.json: Shape.$type: expected a kind of Shape, got "LogoEntry")"},
        {"missing $ref target", withField(R"("DefaultTeam": {"$ref": "Database/Nobody"})"),
         R"(Singletons/EngineSettings.json: DefaultTeam: $ref target "Database/Nobody" not found)"},
        {"$ref target of another type",
         {{settings, R"({"$type": "EngineSettings", "DefaultTeam": {"$ref": "Database/Logo"}})"},
          {"Database/Logo", R"({"$type": "LogoEntry"})"}},
         R"(Singletons/EngineSettings.json: DefaultTeam: $ref target "Database/Logo" is a LogoEntry, expected a TeamEntry)"},
        {"$ref that is not a path", withField(R"("DefaultTeam": {"$ref": "../Secrets"})"),
         R"(Singletons/EngineSettings.json: DefaultTeam.$ref: expected a resource path, got string "../Secrets")"},
        {"broken file reached through $ref",
         {{settings, R"({"$type": "EngineSettings", "DefaultTeam": {"$ref": "Database/Brazil"}})"},
          {"Database/Brazil", R"({"$type": "TeamEntry", "Players": [{"$ref": "Database/P1"}]})"},
          {"Database/P1", R"({"$type": "PlayerEntry", "height": "tall"})"}},
         R"(Database/P1.json: height: expected an integer, got string "tall")"},
        {"$asset without a key", withField(R"("BallTemplate": {"$asset": 3})"),
         R"(Singletons/EngineSettings.json: BallTemplate: expected {"$asset": "<key>"} or null, got object {"$asset":3})"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the root drops assets loaded by the previous row, and deleting both folders
        // drops its files. Without this, one row could get its answer from what another left
        // behind.
        ResourceStore::SetRoot(root_.Path());
        std::filesystem::remove_all(root_.Path() / "Singletons");
        std::filesystem::remove_all(root_.Path() / "Database");
        for (const auto& [path, text] : c.files) {
            root_.Write(path, text);
        }
        LogCapture capture;
        EXPECT_EQ(nullptr, ResourceStore::Singleton<EngineSettings>());
        // Exactly one line is required, even when the fault sits two references deep: Brazil and
        // the settings fail because of P1, yet only P1 is reported. ASSERT also guards the
        // Lines()[0] reads below, and a failure here ends the test with the remaining rows unrun.
        ASSERT_EQ(1u, capture.Lines().size()) << JoinLines(capture);
        EXPECT_EQ(LogLevel::Error, capture.Lines()[0].level);
        if (c.error.empty()) {
            // Position 0 means that the message starts with this text. The rest of the parser's
            // wording is left open.
            EXPECT_EQ(0u, capture.Lines()[0].text.find("Singletons/EngineSettings.json: parse error"))
                << capture.Lines()[0].text;
        } else {
            EXPECT_EQ(c.error, capture.Lines()[0].text);
        }
        // Nothing of a failed load is kept: every file it reached answers as if never read.
        for (const auto& [path, text] : c.files) {
            // The settings were already asked for above. The logo file is valid by itself and
            // fails only as a target of the wrong type, so asking for it directly would load it.
            if (path != settings && path.find("Logo") == std::string::npos) {
                EXPECT_EQ(nullptr, ResourceStore::GetAsset(path)) << path;
            }
        }
    }
}

// A miss is silent and is not remembered: once the file exists, the next request loads it without
// a reset of the root.
TEST_F(Assets, MissingAssetAnswersEmptyUntilItsFileAppears) {
    LogCapture capture;
    EXPECT_EQ(nullptr, ResourceStore::Get<TeamEntry>("Database/Brazil"));
    EXPECT_EQ(nullptr, ResourceStore::Get<TeamEntry>("Database/Brazil"));
    EXPECT_TRUE(capture.Lines().empty()) << "a missing asset is an answer, not an error\n"
                                         << JoinLines(capture);

    root_.Write("Database/Brazil", R"({"$type": "TeamEntry", "TeamName": "Brazil"})");
    auto first = ResourceStore::Get<TeamEntry>("Database/Brazil");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("Brazil", first->teamName);

    // Once loaded, the instance stays the one answer, whatever happens to the file.
    std::filesystem::remove(root_.Path() / "Database/Brazil.json");
    // The file is gone by now, so an equal pointer can only come from the instance kept in memory.
    EXPECT_EQ(first, ResourceStore::Get<TeamEntry>("Database/Brazil"));
}

// A failed load leaves no instance, yet the same failure is logged just once over repeated
// requests. A changed file is noticed without resetting the root, whether it now fails differently
// or loads.
TEST_F(Assets, AFailedAssetIsReportedOnceAndReadAgainOnceFixed) {
    root_.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings", "PassCount": "x"})");
    {
        LogCapture capture;
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(nullptr, ResourceStore::Singleton<EngineSettings>());
        }
        // One hundred requests for the unchanged file give one error, and that error names both
        // the field and the file.
        EXPECT_EQ(1, capture.CountContaining("PassCount", LogLevel::Error));
        EXPECT_EQ(1, capture.CountContaining("Singletons/EngineSettings.json", LogLevel::Error));
    }
    {
        // Broken another way: the new fault is reported.
        LogCapture capture;
        root_.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings", "PassCount": )");
        EXPECT_EQ(nullptr, ResourceStore::Singleton<EngineSettings>());
        EXPECT_EQ(nullptr, ResourceStore::Singleton<EngineSettings>());
        EXPECT_EQ(1, capture.CountContaining("Singletons/EngineSettings.json", LogLevel::Error)) << JoinLines(capture);
    }
    root_.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings", "PassCount": 6})");
    auto settings = ResourceStore::Singleton<EngineSettings>();
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(6, settings->passCount);
}

// Asking with the wrong type logs an error and returns null, but does not spoil the asset for
// later requests with a type that matches.
TEST_F(Assets, TypeMismatchAnswersEmptyAndKeepsTheAssetForItsOwnType) {
    root_.Write("Database/Logo", R"({"$type": "LogoEntry"})");
    LogCapture capture;
    EXPECT_EQ(nullptr, ResourceStore::Get<TeamEntry>("Database/Logo"));
    EXPECT_EQ(1, capture.CountContaining("Database/Logo.json: is a LogoEntry, not the TeamEntry asked for",
                                         LogLevel::Error))
        << JoinLines(capture);
    auto logo = ResourceStore::Get<LogoEntry>("Database/Logo");
    ASSERT_NE(nullptr, logo);
    // A base type is a valid request as well and gives the same instance, not a second load of the
    // file.
    EXPECT_EQ(logo, ResourceStore::Get<Engine::DataAsset>("Database/Logo"));
}

// The files test what a listing takes in: teams in nested folders count, while other types, a
// folder outside the requested one and a text file do not. A team that fails to load is logged and
// left out, and the others are still returned.
TEST_F(Assets, ListGivesOneTypeInBytewiseOrderOfPath) {
    const char* teams[] = {"Database/Zeta",   "Database/alpha",         "Database/B/Inner",
                           "Database/B-side", "Database/B/Deeper/Team", "Database/\xc3\x84gypten"};
    for (const char* team : teams) {
        root_.Write(team, R"({"$type": "TeamEntry"})");
    }
    root_.Write("Database/Players/One", R"({"$type": "PlayerEntry"})");
    root_.Write("Database/Players/Schema", R"({"$type": "SkillSchema"})");
    root_.Write("Database/Broken", R"({"$type": "TeamEntry", "TeamName": 1})");
    root_.Write("Elsewhere/Team", R"({"$type": "TeamEntry"})");
    // The Database folder already exists through the writes above, which the stream needs since it
    // does not create folders. The temporary stream closes at the end of the statement.
    std::ofstream(root_.Path() / "Database" / "notes.txt") << "not an asset";

    LogCapture capture;
    std::vector<std::string> paths;
    for (const auto& team : ResourceStore::List<TeamEntry>("Database")) {
        paths.push_back(team->Path());
    }
    // Paths are ordered by byte value, not by alphabet or folder: "-" (2d) sorts before "/" (2f),
    // so B-side precedes B/Deeper; "Z" (5a) precedes "a" (61); and the umlaut starts with byte c3,
    // above all ASCII letters.
    const std::vector<std::string> expected = {"Database/B-side",  "Database/B/Deeper/Team",
                                               "Database/B/Inner", "Database/Zeta",
                                               "Database/alpha",   "Database/\xc3\x84gypten"};
    EXPECT_EQ(expected, paths);
    EXPECT_EQ(1, capture.CountContaining("Database/Broken.json: TeamName:", LogLevel::Error))
        << JoinLines(capture);

    // A base type lists its derived types too; a trailing "/" names the same folder.
    std::vector<std::string> players;
    for (const auto& player : ResourceStore::List<PlayerEntry>("Database/Players/")) {
        players.push_back(player->Name());
    }
    EXPECT_EQ((std::vector<std::string>{"One", "Schema"}), players);
    EXPECT_TRUE(ResourceStore::List<TeamEntry>("Missing").empty());
    // Zeta is the fourth of the expected paths, so index 3. Listing and direct lookup must share
    // instances.
    EXPECT_EQ(ResourceStore::Get<TeamEntry>("Database/Zeta"), ResourceStore::List<TeamEntry>("Database")[3]);
}

// Each spelling is refused even where it would lead to the existing Team.json, as "./Team" and
// "Sub/../Team" do. "team" differs only in case and must also fail where the file system ignores
// case. The last check proves that the file is there and that the spelling alone made the
// difference.
TEST_F(Assets, PathsThatLeaveTheRootAnswerEmpty) {
    root_.Write("Team", R"({"$type": "TeamEntry"})");
    for (const char* path : {"", "/Team", "./Team", "Sub/../Team", "Team/", "Sub\\Team", "team"}) {
        EXPECT_EQ(nullptr, ResourceStore::Get<TeamEntry>(path)) << path;
    }
    EXPECT_NE(nullptr, ResourceStore::Get<TeamEntry>("Team"));
}

// Round trip: an object built in code is written as text, saved as the settings file and loaded
// again. The writer and the reader have to agree on each kind of field set here, so a change to
// one side's format needs the other.
TEST_F(Assets, WrittenTextReadsBackEqual) {
    WriteTeam("Database/Brazil", {"Database/Players/Alef"});
    auto team = ResourceStore::Get<TeamEntry>("Database/Brazil");
    ASSERT_NE(nullptr, team);

    EngineSettings made;
    made.passCount = 8;
    made.shootPower = 0.3f;
    made.title = "made in code";
    made.dayTime = DayTimes::Night;
    // The flags are combined as a number here but written as an array of names, which the check
    // for "Preferred": [ confirms.
    made.preferred = static_cast<Positions>(1 | 8);
    made.unnamed = Unnamed::Second;
    made.kickOffSpot = {1.0f, -2.0f, 0.1f};
    made.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    made.switches = {false, true};
    made.zones = {Zone{"z", {1.0f, 2.0f}, false}};
    auto circle = std::make_unique<Circle>();
    circle->radius = 9.0f;
    made.shape = std::move(circle);
    made.shapes.push_back(std::make_shared<Box>());
    made.speedByTime.entries = {{DayTimes::Afternoon, 4.0f}};
    made.shootPowerByDistanceCurve = Engine::KeyframeCurve{{0.0f, 3.0f, 0.0f, 1.0f}, {5.0f, 4.0f}};
    made.skinColors = Engine::Gradient({{{1.0f, 0.0f, 0.0f, 1.0f}, 0.0f}}, {{0.5f, 1.0f}});
    made.ballTemplate.key = "Balls/Night";
    // The team comes from the store and so carries a path. The writer puts that path in the "$ref"
    // instead of writing the team's contents in place.
    made.defaultTeam = team;

    const std::string text = Engine::WriteAssetJson(made);
    EXPECT_NE(std::string::npos, text.find(R"("$ref": "Database/Brazil")")) << text;
    EXPECT_NE(std::string::npos, text.find(R"("Preferred": [)")) << text;
    root_.Write("Singletons/EngineSettings", text);

    LogCapture capture;
    auto read = ResourceStore::Singleton<EngineSettings>();
    ASSERT_NE(nullptr, read) << JoinLines(capture) << text;
    EXPECT_TRUE(capture.Lines().empty()) << JoinLines(capture);
    EXPECT_EQ(made.passCount, read->passCount);
    // The float comparison is exact, so the written text must have enough digits for 0.3f to come
    // back as the same value.
    EXPECT_EQ(made.shootPower, read->shootPower);
    EXPECT_EQ(made.title, read->title);
    EXPECT_EQ(made.dayTime, read->dayTime);
    EXPECT_EQ(made.preferred, read->preferred);
    EXPECT_EQ(made.unnamed, read->unnamed);
    EXPECT_EQ(made.kickOffSpot, read->kickOffSpot);
    EXPECT_EQ(made.tint, read->tint);
    EXPECT_EQ(made.switches, read->switches);
    EXPECT_EQ(made.zones, read->zones);
    // The cast succeeds only if the writer recorded the derived class, since the field itself is
    // declared as a Shape. It also guards the static_cast on the next line.
    ASSERT_NE(nullptr, dynamic_cast<Circle*>(read->shape.get()));
    EXPECT_EQ(9.0f, static_cast<Circle&>(*read->shape).radius);
    ASSERT_EQ(1u, read->shapes.size());
    EXPECT_NE(nullptr, dynamic_cast<Box*>(read->shapes[0].get()));
    ASSERT_EQ(1u, read->speedByTime.entries.size());
    EXPECT_EQ(DayTimes::Afternoon, read->speedByTime.entries[0].id);
    EXPECT_EQ(made.shootPowerByDistanceCurve, read->shootPowerByDistanceCurve);
    EXPECT_EQ(made.skinColors, read->skinColors);
    EXPECT_EQ(made.ballTemplate, read->ballTemplate);
    // The store still holds the team, so the reference in the new file resolves to the same object
    // as before.
    EXPECT_EQ(team, read->defaultTeam);

    // A loaded player's back-reference is written as a reference too.
    const std::string playerText = Engine::WriteAssetJson(*team->players[0]);
    EXPECT_NE(std::string::npos, playerText.find(R"("team": {)")) << playerText;
    EXPECT_NE(std::string::npos, playerText.find(R"("$ref": "Database/Brazil")")) << playerText;
}

} // namespace

namespace {

// Checks the order of precedence: a non-empty environment value, then the installed folder if it
// exists, then the configured one. The first argument is the environment value and the second the
// folder of the executable.
TEST(ResourceRoot, TheEnvironmentThenTheInstalledContentBesideTheExecutableThenTheConfiguredOne) {
    Halvex::Tests::TempResourceRoot temp;
    const std::filesystem::path bin = temp.Path() / "bin";
    std::filesystem::create_directories(bin);
    // This must run before the installed folder is created below, since that folder would
    // otherwise win. The configured root has to be a real content folder with a Database directory
    // in it.
    const std::filesystem::path configured = Engine::Detail::ChooseResourceRoot(nullptr, bin);
    EXPECT_TRUE(std::filesystem::is_directory(configured / "Database")) << configured;
    // An empty environment value counts as unset, and an empty executable folder leads to the
    // configured root as well.
    EXPECT_EQ(configured, Engine::Detail::ChooseResourceRoot("", {}));

    // The installed content is looked for beside the executable's folder: for <temp>/bin it is
    // <temp>/share/halvex/resources.
    const std::filesystem::path installed = temp.Path() / "share" / "halvex" / "resources";
    std::filesystem::create_directories(installed);
    EXPECT_EQ(installed, Engine::Detail::ChooseResourceRoot(nullptr, bin));
    EXPECT_EQ(installed, Engine::Detail::ChooseResourceRoot("", bin));
    // The environment value wins over the installed folder and is returned as given. The test does
    // not create this path, so the choice does not depend on its existence.
    EXPECT_EQ(std::filesystem::path("/srv/content"), Engine::Detail::ChooseResourceRoot("/srv/content", bin));
}

} // namespace
