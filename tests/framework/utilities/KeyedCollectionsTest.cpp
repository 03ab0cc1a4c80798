/*
 * Covers keyed tables that are filled as lists of entries and searched from the front, so the
 * first matching key wins. They differ on a miss: value lookups and scene loads fall back to the
 * first entry, flag tables answer false, and asset tables yield an empty result. Asset tables also
 * remember the last key asked for, and a plain release acts on that key. The tests follow asset
 * loads through reference counts kept outside the tables, and step a headless world until the
 * tasks finish.
 */
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Scene.h"
#include "framework/utilities/SerializableAssetCollection.h"
#include "framework/utilities/SerializableCollection.h"
#include "framework/utilities/SerializableEnumDictionary.h"
#include "framework/utilities/SerializableSceneCollection.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Halvex::Tests {
enum class TableKey { Classic, Arena, Night };
} // namespace Halvex::Tests

// Stands outside `Halvex::Tests` because a template is specialised from a namespace that encloses
// its own. The names are what a log line shows for a key, as in `Scene with Night is not found.`
template <> struct Engine::EnumInfo<Halvex::Tests::TableKey> {
    static constexpr std::array MEMBERS{
        std::pair{Halvex::Tests::TableKey::Classic, std::string_view("Classic")},
        std::pair{Halvex::Tests::TableKey::Arena, std::string_view("Arena")},
        std::pair{Halvex::Tests::TableKey::Night, std::string_view("Night")},
    };
};

namespace Halvex::Tests {
namespace {

using Halvex::Utilities::SerializableAssetCollection;
using Halvex::Utilities::SerializableCollection;
using Halvex::Utilities::SerializableEnumDictionary;
using Halvex::Utilities::SerializableSceneCollection;

// ---- value and flag tables -------------------------------------------------------------

TEST(KeyedTables, LookupsTakeTheFirstMatchAndMissesFallBackByTableKind) {
    SerializableCollection<TableKey, std::string> values;
    values.Entries = {{TableKey::Classic, "x"}, {TableKey::Arena, "y"}, {TableKey::Arena, "later"}};
    SerializableCollection<std::string, int> byName;
    byName.Entries = {{"Wide", 1}, {"Narrow", 2}};
    SerializableEnumDictionary<TableKey, bool> flags;
    flags.Entries = {{TableKey::Arena, true}, {TableKey::Arena, false}, {TableKey::Classic, false}};
    SerializableEnumDictionary<std::string, bool> flagsByName;
    flagsByName.Entries = {{"Pass_R", true}};

    // Results are turned into text so that strings, numbers and flags fit one table; a flag reads
    // as 1 or 0.
    struct Case {
        const char* what;
        std::string got;
        std::string expected;
    };
    const Case cases[] = {
        {"value hit", values.Find(TableKey::Arena), "y"},
        {"value miss gives the first entry", values.Find(TableKey::Night), "x"},
        {"string key hit", std::to_string(byName.Find("Narrow")), "2"},
        {"string key differing in case misses", std::to_string(byName.Find("narrow")), "1"},
        {"flag hit on duplicate keys takes the first", std::to_string(flags.Find(TableKey::Arena)), "1"},
        {"flag miss is false", std::to_string(flags.Find(TableKey::Night)), "0"},
        {"flag string key differing in case is false", std::to_string(flagsByName.Find("pass_r")), "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.got) << c.what;
    }
}

TEST(KeyedTables, AnEmptyValueTableFailsClearlyAndAnEmptyFlagTableAnswersFalse) {
    SerializableCollection<TableKey, int> values;
    // Without a first entry there is no fallback value to give, so the lookup throws.
    EXPECT_THROW(static_cast<void>(values.Find(TableKey::Arena)), std::out_of_range);
    SerializableEnumDictionary<TableKey, bool> flags;
    EXPECT_FALSE(flags.Find(TableKey::Arena));
}

// ---- asset tables ----------------------------------------------------------------------

struct Tactics {
    int shape = 0;
};

class AssetTables : public HeadlessWorld {
protected:
    AssetTables() {
        RegisterTactics("TableTest/442", 442);
        RegisterTactics("TableTest/433", 433);
        Engine::ObjectTemplates::Register("TableTest/Ball",
                                          []() -> Engine::Object& { return Engine::Object::Create("Ball"); });
        tactics.Entries.resize(3);
        tactics.Entries[0] = {TableKey::Classic, Engine::AssetRef<Tactics>("TableTest/442")};
        // Same key again: never reached by a lookup, so it never loads.
        tactics.Entries[1] = {TableKey::Classic, Engine::AssetRef<Tactics>("TableTest/442")};
        tactics.Entries[2] = {TableKey::Arena, Engine::AssetRef<Tactics>("TableTest/433")};
    }
    // The catalogue's counts are process-wide: leave none behind for the next test.
    void TearDown() override {
        tactics.ReleaseAll();
        HeadlessWorld::TearDown();
    }
    // The factory captures `shape` by value because it is handed to the catalogue and can run
    // after this call has returned.
    static void RegisterTactics(const std::string& key, int shape) {
        Engine::AssetCatalogue::Register<Tactics>(
            key, [shape] { return std::make_shared<Tactics>(Tactics{shape}); });
    }
    static int References(const std::string& key) { return Engine::AssetCatalogue::ReferenceCount(key); }
    // Allows ten frames, then reads the result even if the check failed. `Result` throws on a
    // faulted task, so the test of a failing load steps the world itself.
    template <class T> T Await(Engine::Task<T>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, 10));
        return task.Result();
    }
    int Warnings() const { return capture().CountContaining("", Engine::LogLevel::Warning); }
    // The cast lets the const `Warnings` reach the non-const `LogLines`; the fixture object itself
    // is not const.
    Engine::LogCapture& capture() const { return const_cast<AssetTables*>(this)->LogLines(); }

    SerializableAssetCollection<TableKey, Tactics> tactics;
};

TEST_F(AssetTables, FindAsyncLoadsTheFirstMatchAndReleaseDropsThatOneLoadOnlyOnce) {
    Engine::Task<Engine::Asset<Tactics>> first = tactics.FindAsync(TableKey::Classic);
    // Each find counts as a load of its own, even on the same entry while the first is pending, so
    // two releases are needed to reach zero.
    Engine::Task<Engine::Asset<Tactics>> second = tactics.FindAsync(TableKey::Classic);
    ASSERT_EQ(442, Await(first)->shape);
    EXPECT_EQ(442, Await(second)->shape);
    EXPECT_EQ(2, References("TableTest/442"));
    EXPECT_EQ(2, tactics.Entries[0].Val.LoadCount());
    EXPECT_EQ(0, tactics.Entries[1].Val.LoadCount());

    tactics.Release();
    EXPECT_EQ(1, References("TableTest/442")) << "one load per release, not one per matching entry";
    tactics.Release();
    EXPECT_EQ(0, References("TableTest/442"));
    EXPECT_EQ(0, Warnings()) << JoinLines(LogLines());
}

TEST_F(AssetTables, AMissingKeyIsRememberedFindsNothingAndAFollowingReleaseReleasesNothing) {
    Engine::Task<Engine::Asset<Tactics>> loaded = tactics.FindAsync(TableKey::Arena);
    Await(loaded);
    // A miss also replaces the remembered key. The release below therefore looks for Night and
    // leaves the Arena load at 1, which `TearDown` gives back.
    Engine::Task<Engine::Asset<Tactics>> missing = tactics.FindAsync(TableKey::Night);
    EXPECT_EQ(TableKey::Night, tactics.LastLoadedKey());
    EXPECT_FALSE(Await(missing));
    tactics.Release();
    EXPECT_EQ(1, References("TableTest/433"));
    EXPECT_TRUE(LogLines().Lines().empty()) << JoinLines(LogLines());
}

TEST_F(AssetTables, OverlappingFindsLeaveTheLaterKeyAndReleaseAllDropsEveryLoad) {
    Engine::Task<Engine::Asset<Tactics>> a = tactics.FindAsync(TableKey::Classic);
    // The key is recorded when the call is made, not when the asset arrives. A single release
    // would reach only Arena, so `ReleaseAll` is what frees the Classic load too.
    Engine::Task<Engine::Asset<Tactics>> b = tactics.FindAsync(TableKey::Arena);
    EXPECT_EQ(TableKey::Arena, tactics.LastLoadedKey());
    Await(a);
    Await(b);
    tactics.ReleaseAll();
    EXPECT_EQ(0, References("TableTest/442"));
    EXPECT_EQ(0, References("TableTest/433"));
    EXPECT_EQ(0, Warnings()) << JoinLines(LogLines());
}

TEST_F(AssetTables, AStringKeyDifferingInCaseFindsNothing) {
    SerializableAssetCollection<std::string, Tactics> cameras;
    cameras.Entries.resize(1);
    cameras.Entries[0] = {"Main", Engine::AssetRef<Tactics>("TableTest/442")};
    Engine::Task<Engine::Asset<Tactics>> task = cameras.FindAsync("main");
    EXPECT_FALSE(Await(task));
    // The zero count shows that no load is held for the near match.
    EXPECT_EQ(0, References("TableTest/442"));
}

TEST_F(AssetTables, AFailedLoadFailsTheAwaitingTask) {
    SerializableAssetCollection<TableKey, Tactics> broken;
    broken.Entries.resize(1);
    // Nothing is registered under this address, so the entry is found but its load faults; that
    // differs from a missing key, which completes with an empty asset.
    broken.Entries[0] = {TableKey::Classic, Engine::AssetRef<Tactics>("TableTest/Missing")};
    Engine::Task<Engine::Asset<Tactics>> task = broken.FindAsync(TableKey::Classic);
    RunUntil([&] { return task.IsDone(); }, 10);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(AssetTables, InstancesGoUnderTheHolderAndDuplicateKeysDestroyThemOnce) {
    SerializableAssetCollection<int, Engine::Object> balls;
    // Two entries share key 7 and the same template, which would show a double destroy if a
    // release walked over each match.
    balls.Resize({7, 7, 9});
    for (auto& entry : balls.Entries) {
        entry.Val = Engine::TemplateRef("TableTest/Ball");
    }
    Engine::Object& holder = Make("holder");
    Engine::Task<Engine::Ref<Engine::Object>> task = balls.Instantiate(7, &holder);
    Engine::Ref<Engine::Object> ball = Await(task);
    ASSERT_TRUE(ball);
    EXPECT_EQ(&holder, ball->Parent());
    EXPECT_EQ(1, Engine::ObjectTemplates::ReferenceCount("TableTest/Ball"));

    // Destroys the instance, so the tracked reference turns false and the template's count falls
    // back to 0.
    EXPECT_TRUE(balls.ReleaseInstantiated(7, ball));
    EXPECT_FALSE(ball);
    EXPECT_EQ(0, Engine::ObjectTemplates::ReferenceCount("TableTest/Ball"));
    EXPECT_EQ(0, Warnings()) << "the instance is released once, not once per matching entry\n"
                             << JoinLines(LogLines());

    // An unknown key completes with an empty reference and is still recorded as the last key.
    Engine::Task<Engine::Ref<Engine::Object>> none = balls.Instantiate(3, &holder);
    EXPECT_FALSE(Await(none));
    EXPECT_EQ(3, balls.LastLoadedKey());
}

TEST(KeyedTables, ResizeMatchesTheKeysAndKeepsValuesInPlace) {
    SerializableSceneCollection<TableKey> scenes;
    scenes.Entries = {{TableKey::Night, Engine::SceneRef("a")}};
    // Resizing works by position: the value `a` stays in slot 0 although its key changes from
    // Night to Classic, and the added slot gets an empty reference.
    scenes.Resize({TableKey::Classic, TableKey::Arena});
    ASSERT_EQ(2u, scenes.Entries.size());
    EXPECT_EQ(TableKey::Classic, scenes.Entries[0].Id);
    EXPECT_EQ("a", scenes.Entries[0].Val.key);
    EXPECT_EQ(TableKey::Arena, scenes.Entries[1].Id);
    EXPECT_TRUE(scenes.Entries[1].Val.Empty());
}

// ---- scene tables ----------------------------------------------------------------------

class SceneTables : public HeadlessWorld {
protected:
    SceneTables() {
        // Each scene is registered under its name and again under a `ref/` address, since the
        // table stores addresses and the active scene reports its name.
        for (const char* name : {"TableTestClassic", "TableTestArena"}) {
            Engine::SceneRegistry::Register(name, [](Engine::Scene&) {});
            Engine::Scenes::RegisterReference(std::string("ref/") + name, name);
        }
        stadiums.Entries = {{TableKey::Classic, Engine::SceneRef("ref/TableTestClassic")},
                            {TableKey::Arena, Engine::SceneRef("ref/TableTestArena")}};
    }
    std::string ActiveSceneName() { return World().ActiveScene().Name(); }
    void Await(Engine::Task<Engine::SceneInstance>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, 20));
    }

    SerializableSceneCollection<TableKey> stadiums;
};

TEST_F(SceneTables, LoadOfAKeyLoadsItsSceneAndSaysSo) {
    EXPECT_EQ("ref/TableTestArena", stadiums.Find(TableKey::Arena).key);
    // `Find` gives an empty reference for a missing key; only `Load` falls back to the first
    // entry.
    EXPECT_TRUE(stadiums.Find(TableKey::Night).Empty());
    Engine::Task<Engine::SceneInstance> task = stadiums.Load(TableKey::Arena);
    Await(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ("TableTestArena", ActiveSceneName());
    EXPECT_EQ(1, LogLines().Count("[AssetCollectionBase] Scene loaded TableTestArena"))
        << JoinLines(LogLines());
    EXPECT_EQ(0, LogLines().CountContaining("is not found", Engine::LogLevel::Info));
}

TEST_F(SceneTables, AMissingKeyLogsTheNotFoundLineAndLoadsTheFirstScene) {
    Engine::Task<Engine::SceneInstance> task = stadiums.Load(TableKey::Night);
    // The line is there before the test has run a frame, so the lookup happens inside the call and
    // does not wait for the scene change.
    EXPECT_EQ(1, LogLines().Count("[SerializableSceneCollection] Scene with Night is not found."))
        << JoinLines(LogLines());
    Await(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ("TableTestClassic", ActiveSceneName());
}

TEST_F(SceneTables, UnloadThenLoadEndsWithTheLaterScene) {
    Engine::Task<Engine::SceneInstance> first = stadiums.Load(TableKey::Arena);
    Await(first);
    // The unload is not awaited, so it can overlap the next load. The extra frames further down
    // give a late unload the chance to take the new scene away, which must not happen.
    stadiums.Unload();
    Engine::Task<Engine::SceneInstance> next = stadiums.Load(TableKey::Classic);
    Await(next);
    Step(5);
    EXPECT_EQ("TableTestClassic", ActiveSceneName());

    // Unloading the last table scene leaves the world with `DefaultScene` active.
    stadiums.Unload();
    Step(5);
    EXPECT_EQ("DefaultScene", ActiveSceneName());
}

TEST_F(SceneTables, AnEmptyTableLogsTheMissAndFailsTheLoad) {
    SerializableSceneCollection<int> empty;
    Engine::Task<Engine::SceneInstance> task = empty.Load(4);
    EXPECT_EQ(1, LogLines().Count("[SerializableSceneCollection] Scene with 4 is not found."));
    // The task is faulted on return, without a frame being run: after the logged miss there is no
    // first entry to load.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::out_of_range);
}

} // namespace
} // namespace Halvex::Tests
