/*
 * Checks typed key-value preferences at three levels: the in-memory store, the store backed by a
 * JSON file, and the global access point that forwards to whichever store is installed. The file
 * tests share a pattern: change a store, save it, then open a second store on the same path and
 * compare what it loads, so the result comes from disk and not from memory. Failures are produced
 * either by a file system whose write or rename can be switched to fail, or by writing a damaged
 * file before opening. Log captures then check that the player's data loss is warned about once,
 * not repeatedly.
 */
#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsTestFiles.h"
#include "tests/support/LogLines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace {

using Engine::FilePreferenceStore;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Halvex::Tests::JoinLines;
using Halvex::Tests::ReadText;
using Halvex::Tests::TempDir;
using Halvex::Tests::WriteText;

/// The real file system, with one operation made to fail on demand.
class FaultyFiles : public Engine::PrefsFileSystem {
public:
    // Both flags start off and are read on each call, so a test can let one save succeed and make
    // the next fail through the same object.
    bool failRename = false;
    bool failWrite = false;

    // With the flag set, half the contents reach the disk before the error is returned: of 40
    // bytes, 20 are written. The caller therefore has a damaged file to clean up as well as an
    // error to report.
    std::error_code WriteDurably(const std::filesystem::path& file, std::string_view contents) override {
        if (failWrite) {
            // A half-written temporary file, as a full disk leaves it.
            Engine::PrefsFileSystem::WriteDurably(file, contents.substr(0, contents.size() / 2));
            return std::make_error_code(std::errc::no_space_on_device);
        }
        return Engine::PrefsFileSystem::WriteDurably(file, contents);
    }
    // The injected failure returns before anything is moved, so the source file stays complete
    // under its old name and the target keeps its earlier contents.
    std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (failRename) {
            return std::make_error_code(std::errc::io_error);
        }
        return Engine::PrefsFileSystem::Rename(from, to);
    }
};

// Compares type and value more strictly than the variant's own equality, which a round trip
// through text needs for special floats.
bool SameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    // This must come first: std::get<float>(b) below throws if b holds another type.
    if (a.index() != b.index()) {
        return false;
    }
    // Plain == is wrong for two floats here. NaN differs from itself, so two NaNs are matched
    // explicitly; -0.0f equals 0.0f, so the sign bits are compared too, and a lost minus sign
    // gives true against false and fails.
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return (std::isnan(*fa) && std::isnan(fb)) || (*fa == fb && std::signbit(*fa) == std::signbit(fb));
    }
    return a == b;
}

// GoogleTest builds a new fixture for each test, so every test has its own temporary directory and
// no saved file carries over between them.
class FilePrefs : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_.Path() / "halvex" / "prefs.json"; }
    // Called without an argument it passes a null file system, and the tests then expect the store
    // to work on the real disk. Repeated calls give independent stores on one path, which is how
    // the tests look at what was really saved.
    std::unique_ptr<FilePreferenceStore> Open(std::shared_ptr<Engine::PrefsFileSystem> files = nullptr) {
        return std::make_unique<FilePreferenceStore>(File(), std::move(files));
    }

    TempDir dir_;
};

TEST_F(FilePrefs, SaveThenReloadKeepsEveryValueAndItsType) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* key;
        PreferenceStore::Value value;
    } cases[] = {
        {"Coins", std::int32_t{120}},
        {"IntMin", std::numeric_limits<std::int32_t>::min()},
        {"IntMax", std::numeric_limits<std::int32_t>::max()},
        {"WholeFloat", 1.0f},
        {"Volume", 0.1f},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Huge", std::numeric_limits<float>::max()},
        {"MinusZero", -0.0f},
        {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
        {"Infinite", inf},
        {"MinusInfinite", -inf},
        {"TeamName", std::string("Brazil")},
        {"Empty", std::string()},
        {"Unicode", std::string("Jo\xc3\xa3o \xe2\x86\x92 \xf0\x9f\x8f\x86")},
        {"Quoted \"key\"\n", std::string("line1\nline2\t\"q\" \\")},
        {"NumberText", std::string("12")},
    };
    {
        // The inner block destroys the writing store before the reload, so the values checked
        // below can only have come from the file.
        auto store = Open();
        for (const auto& c : cases) {
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // The choice must be made at compile time, because the lambda is instantiated
                    // for each type in the variant and a string passed to SetInt would not
                    // compile.
                    if constexpr (std::is_same_v<V, std::int32_t>) {
                        store->SetInt(c.key, v);
                    } else if constexpr (std::is_same_v<V, float>) {
                        store->SetFloat(c.key, v);
                    } else {
                        store->SetString(c.key, v);
                    }
                },
                c.value);
        }
        ASSERT_TRUE(store->Save());
    }
    auto reloaded = Open();
    // Equal sizes together with a successful lookup of each key rule out extra entries as well as
    // missing ones.
    ASSERT_EQ(std::size(cases), reloaded->AllValues().size());
    for (const auto& c : cases) {
        auto it = reloaded->AllValues().find(c.key);
        ASSERT_NE(reloaded->AllValues().end(), it) << c.key;
        EXPECT_TRUE(SameValue(c.value, it->second)) << c.key << "\n" << ReadText(File());
    }
    // The type survives even where JSON numbers alone would not tell it.
    EXPECT_EQ(-1, reloaded->GetInt("WholeFloat", -1));
    EXPECT_EQ(-1.0f, reloaded->GetFloat("Coins", -1.0f));
    EXPECT_EQ("d", reloaded->GetString("Coins", "d"));
}

// Checks both directions: an unsaved new key is absent from the file, and an unsaved deletion
// leaves the old value 1 there until the second save.
TEST_F(FilePrefs, ChangesReachTheFileOnlyOnSave) {
    auto store = Open();
    store->SetInt("Tutfinished", 1);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(Open()->HasKey("Tutfinished"));
    ASSERT_TRUE(store->Save());
    store->DeleteKey("Tutfinished");
    EXPECT_EQ(1, Open()->GetInt("Tutfinished"));
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(Open()->HasKey("Tutfinished"));
}

// A stored value is not converted on reading: 0.5f is not truncated to an int and the text "7" is
// not parsed, so both reads return the default 9.
TEST(PreferenceStore, ReadingAnotherTypeGivesTheCallersDefault) {
    Engine::MemoryPreferenceStore store;
    store.SetInt("Level", 3);
    store.SetFloat("Volume", 0.5f);
    store.SetString("Name", "7");

    EXPECT_EQ(3, store.GetInt("Level", 9));
    EXPECT_EQ(9.0f, store.GetFloat("Level", 9.0f));
    EXPECT_EQ("x", store.GetString("Level", "x"));
    EXPECT_EQ(9, store.GetInt("Volume", 9));
    EXPECT_EQ(9, store.GetInt("Name", 9));
    EXPECT_EQ(9, store.GetInt("Missing", 9));
    EXPECT_TRUE(store.HasKey("Name"));
    EXPECT_FALSE(store.HasKey("Missing"));

    // Setting another type replaces the value and its type.
    store.SetString("Level", "high");
    // The old 3 must be gone, not hidden behind the string; with no default given, the result is
    // 0.
    EXPECT_EQ(0, store.GetInt("Level"));
    EXPECT_EQ("high", store.GetString("Level"));

    store.DeleteKey("Level");
    EXPECT_FALSE(store.HasKey("Level"));
    store.DeleteAll();
    EXPECT_TRUE(store.AllValues().empty());
}

// New keys take the store's spare entries first, then the heap; a deleted key's entry is a spare
// again. However a key's entry was made, it holds that key with its value and nothing else.
TEST(PreferenceStore, EveryNewKeyHoldsItsOwnValueWhateverEntryItTook) {
    Engine::MemoryPreferenceStore store;
    const struct {
        const char* key;
        PreferenceStore::Value value;
    } keys[] = {
        {"TutorialStep", std::int32_t{1}},
        {"A key longer than the room a spare entry's key has set aside for it, to the letter", 0.25f},
        {"Name", std::string("a value far too long to sit inside a short string's own bytes")},
        {"Volume", 0.5f},
        {"Level", std::int32_t{3}},
        {"", std::int32_t{7}},
        {"Kit", std::string("away")},
    };
    // The first round adds seven new keys. The second finds five still present and overwrites
    // them, while the two deleted ones are created again, so a reused entry that kept its former
    // key or value would show up in the checks.
    for (int round = 0; round < 2; ++round) {
        for (const auto& k : keys) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::int32_t>) {
                        store.SetInt(k.key, v);
                    } else if constexpr (std::is_same_v<T, float>) {
                        store.SetFloat(k.key, v);
                    } else {
                        store.SetString(k.key, v);
                    }
                },
                k.value);
        }
        ASSERT_EQ(std::size(keys), store.AllValues().size()) << "round " << round;
        for (const auto& k : keys) {
            const auto it = store.AllValues().find(k.key);
            ASSERT_NE(store.AllValues().end(), it) << k.key;
            EXPECT_TRUE(SameValue(k.value, it->second)) << k.key;
        }
        // Deleted keys give their entries back as spares for the next round's new keys.
        store.DeleteKey("Name");
        store.DeleteKey("TutorialStep");
        store.DeleteKey("Missing");
        EXPECT_FALSE(store.HasKey("Name"));
        EXPECT_FALSE(store.HasKey("TutorialStep"));
        // Two of the seven keys are gone, which leaves five; deleting the unknown key "Missing"
        // must not change the count.
        EXPECT_EQ(std::size(keys) - 2, store.AllValues().size());
    }
}

TEST_F(FilePrefs, FailedSaveIsReportedAndLeavesThePreviousFile) {
    const struct {
        const char* fault;
        bool failWrite;
        bool failRename;
    } cases[] = {
        {"crash before the rename", false, true},
        {"disk full while writing", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Removing the directory gives each case a clean start for the file count below, and means
        // the first save has to create the directory itself.
        std::filesystem::remove_all(File().parent_path());
        // The test keeps a share of the file system after handing it to the store, so it can turn
        // the faults on and off while the store is in use.
        auto files = std::make_shared<FaultyFiles>();
        auto store = Open(files);
        store->SetInt("Round", 1);
        store->SetString("Bracket", "old");
        ASSERT_TRUE(store->Save());
        const std::string before = ReadText(File());

        store->SetInt("Round", 2);
        store->DeleteKey("Bracket");
        files->failWrite = c.failWrite;
        files->failRename = c.failRename;
        // Capturing starts after the successful save, so just the two failing saves are counted.
        LogCapture capture;
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(1, capture.CountContaining(File().string(), LogLevel::Warning))
            << "said once for the same cause, however often the game saves\n"
            << JoinLines(capture);

        EXPECT_EQ(before, ReadText(File()));
        // Opened without the faulty file system, this reads the disk as the next start of the game
        // would, and must find round 1 and the deleted bracket.
        auto reloaded = Open();
        EXPECT_EQ(1, reloaded->GetInt("Round"));
        EXPECT_EQ("old", reloaded->GetString("Bracket"));
        // The preference file must be the only entry. The write fault leaves half a temporary file
        // and the rename fault a complete one, and the store has to remove either.
        EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(File().parent_path()), {}))
            << "a temporary file was left behind";

        // The store still holds the unsaved changes; the next save that works writes them.
        files->failWrite = files->failRename = false;
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(2, Open()->GetInt("Round"));
    }
}

// Each text breaks one rule of the format, and a single bad entry rejects the whole file. The
// range cases are 4294967296, which is above the int32 maximum of 2147483647, and 1e300, which is
// above the largest float, about 3.4e38.
TEST_F(FilePrefs, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"bad syntax", R"({"format": 1, "ints": {"Coins": 12,}})"},
        {"truncated", R"({"format": 1, "ints": {"Coins": 1)"},
        {"empty", ""},
        {"not an object", "[1, 2]"},
        {"no format", R"({"ints": {"Coins": 12}})"},
        {"int holding text", R"({"format": 1, "ints": {"Coins": "twelve"}})"},
        {"int out of range", R"({"format": 1, "ints": {"Coins": 4294967296}})"},
        {"int holding a fraction", R"({"format": 1, "ints": {"Coins": 1.5}})"},
        {"float holding a bool", R"({"format": 1, "floats": {"Volume": true}})"},
        {"float out of range", R"({"format": 1, "floats": {"Volume": 1e300}})"},
        {"string holding a number", R"({"format": 1, "strings": {"Name": 5}})"},
        {"section not an object", R"({"format": 1, "strings": ["Name"]})"},
        {"unknown section", R"({"format": 1, "bools": {"Sound": true}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the copy kept from the previous case would still hold the name ending in
        // .bad-1, and the next one would get .bad-2.
        std::filesystem::remove_all(File().parent_path());
        std::filesystem::create_directories(File().parent_path());
        WriteText(File(), c.text);

        // The capture must exist before the store is opened, because opening is what reads the
        // file and logs the warning.
        LogCapture capture;
        auto store = Open();
        EXPECT_TRUE(store->AllValues().empty());
        const std::filesystem::path aside = File().string() + ".bad-1";
        // The kept copy's path begins with the file's own path, so one warning naming the copy
        // satisfies both counts, while a second warning naming either would make this one 2.
        EXPECT_EQ(1, capture.CountContaining(File().string(), LogLevel::Warning)) << JoinLines(capture);
        EXPECT_EQ(1, capture.CountContaining(aside.string(), LogLevel::Warning)) << JoinLines(capture);
        EXPECT_EQ(c.text, ReadText(aside));
        EXPECT_FALSE(std::filesystem::exists(File()));
    }
}

TEST_F(FilePrefs, AnotherUnreadableFileDoesNotOverwriteTheFirstKeptCopy) {
    std::filesystem::create_directories(File().parent_path());
    WriteText(File(), "first");
    // Opening alone moves the bad file aside; the returned store is dropped at once, which frees
    // the path for the second bad file.
    Open();
    WriteText(File(), "second");
    auto store = Open();
    EXPECT_EQ("first", ReadText(File().string() + ".bad-1"));
    EXPECT_EQ("second", ReadText(File().string() + ".bad-2"));

    // Setting the file aside must leave the store usable: a later save writes a normal file at the
    // original path.
    store->SetInt("Coins", 5);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(5, Open()->GetInt("Coins"));
}

TEST(PreferenceFileLocation, FollowsXdgDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied now because a later setenv may invalidate the memory getenv returned.
    const std::string saved = savedXdg != nullptr ? savedXdg : "";
    const char* home = std::getenv("HOME");
    // This check stands before the first setenv, so a failure here returns with the environment
    // untouched.
    ASSERT_NE(nullptr, home);

    ::setenv("XDG_DATA_HOME", "/data/user", 1);
    EXPECT_EQ(std::filesystem::path("/data/user/halvex/prefs.json"), FilePreferenceStore::DefaultPath());
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    // A relative XDG_DATA_HOME is ignored and the path falls back to the one under HOME, the same
    // as when the variable is unset.
    EXPECT_EQ(std::filesystem::path(home) / ".local/share/halvex/prefs.json",
              FilePreferenceStore::DefaultPath());
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(std::filesystem::path(home) / ".local/share/halvex/prefs.json",
              FilePreferenceStore::DefaultPath());

    // The environment belongs to the whole process, so the old value is put back for later tests.
    // If there was none, the unsetenv above has already restored that state.
    if (savedXdg != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
}

TEST(Prefs, ForwardsToTheInstalledStore) {
    // Without set-up the access point works on an in-memory store.
    Engine::Prefs::SetInt("Coins", 10);
    EXPECT_EQ(10, Engine::Prefs::GetInt("Coins"));

    auto installed = std::make_unique<Engine::MemoryPreferenceStore>();
    // The raw pointer is taken before the move empties the unique_ptr. It lets the test look at
    // the store directly while the access point uses it.
    Engine::MemoryPreferenceStore* mine = installed.get();
    auto previous = Engine::Prefs::Install(std::move(installed));
    // Install hands back the store it replaces with its contents intact, and the new store starts
    // without them: "Coins" is 10 in the old one and absent from the new.
    ASSERT_NE(nullptr, previous);
    EXPECT_EQ(10, previous->GetInt("Coins"));
    EXPECT_FALSE(Engine::Prefs::HasKey("Coins"));

    Engine::Prefs::SetFloat("Volume", 0.25f);
    Engine::Prefs::SetString("Team", "Argentina");
    EXPECT_TRUE(Engine::Prefs::Save());
    EXPECT_EQ(1, mine->SaveCount());
    EXPECT_EQ(0.25f, mine->GetFloat("Volume"));
    EXPECT_EQ("Argentina", Engine::Prefs::GetString("Team"));
    Engine::Prefs::DeleteKey("Team");
    EXPECT_FALSE(mine->HasKey("Team"));
    Engine::Prefs::DeleteAll();
    EXPECT_TRUE(mine->AllValues().empty());

    // Putting the first store back keeps the global state as other tests in the process expect it;
    // the final DeleteAll removes the "Coins" entry this test left there.
    Engine::Prefs::Install(std::move(previous));
    EXPECT_EQ(10, Engine::Prefs::GetInt("Coins"));
    Engine::Prefs::DeleteAll();
}

} // namespace
