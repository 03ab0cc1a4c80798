// The game's binary as a player runs it: its preferences across two runs, and what it says
// about content, files and teams it cannot use. Every run is headless (no display).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Halvex::Tests {
namespace {

namespace fs = std::filesystem;

// What one finished run left behind, copied out of the output files so that it outlives the next
// run.
struct GameRun {
    // Stays -1 when the command did not exit normally, which matches none of the statuses the
    // tests expect.
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps a string for the POSIX shell that std::system uses. Inside single quotes only the quote
// itself is special, so it is closed, escaped and reopened: it's becomes 'it'\''s'. An empty
// string becomes '' and still reaches the game as an argument, which the empty --home case depends
// on.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Returns the bytes unchanged, and an empty string when the file cannot be opened, so a missing
// file looks the same as an empty one.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates missing parent folders and replaces what the file held. Failure to write is not reported
// by the stream, so callers that depend on the text must notice it by other means.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" occurs
// once in "aaa". The part must not be empty, because the search would then stay at the same place
// for ever.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Gives each test a folder of its own, named after the process and the test, that serves as the
// game's home and holds its data, captured output and altered content. Runs within one test share
// the data folder, which is how preferences pass from one run to the next.
class GameBinary : public ::testing::Test {
protected:
    GameBinary() : dir_(fs::temp_directory_path() / ("halvex-binary-" + std::to_string(::getpid()) + "-" + Name())) {
        // Clears what an earlier process with the same number may have left, so that a test starts
        // without stored preferences.
        fs::remove_all(dir_);
        fs::create_directories(DataHome());
    }
    ~GameBinary() override {
        std::error_code ec;
        // One test takes away write permission on this folder, and its contents could not be
        // deleted without it. Both calls report through ec because a destructor must not throw;
        // when the folder does not exist, the error is simply dropped.
        fs::permissions(DataHome() / "halvex", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    fs::path DataHome() const { return dir_ / "data"; }
    fs::path PrefsFile() const { return DataHome() / "halvex" / "prefs.json"; }

    /// Runs the game with `args`, its data folder in the test's folder and, when given, its
    /// content from `resources`.
    GameRun Run(const std::vector<std::string>& args, const fs::path& resources = {}) const {
        // Removing the display variables keeps a run from opening a window on the developer's
        // desktop. The resource root is removed as well, so a value from the caller's environment
        // cannot leak in, and is set again below only when a test supplies one.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u HALVEX_RESOURCE_ROOT XDG_DATA_HOME=" +
                              Quote(DataHome().string()) + " HOME=" + Quote(dir_.string());
        if (!resources.empty()) {
            command += " HALVEX_RESOURCE_ROOT=" + Quote(resources.string());
        }
        command += " " + Quote(HALVEX_GAME_BINARY);
        for (const std::string& a : args) {
            command += " " + Quote(a);
        }
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        // Both files are overwritten by each run, so they have to be read before the next one
        // starts.
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        const int raw = std::system(command.c_str());
        GameRun run;
        // std::system returns a wait status, not the exit code: on Linux a game that exits with 2
        // gives 512, which WEXITSTATUS turns back into 2.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    /// A copy of the shipped content with one file's text replaced.
    fs::path ContentWith(const std::string& file, const std::string& text) {
        // The rising number gives each copy its own folder, so several altered copies can exist
        // side by side while a table of cases is built.
        const fs::path root = dir_ / ("content-" + std::to_string(++copies_));
        fs::remove_all(root);
        fs::copy(HALVEX_TEST_RESOURCES, root, fs::copy_options::recursive);
        // Has to come before the write, which would create a missing file. A misspelt name would
        // then leave the real content intact and the test would break nothing.
        EXPECT_TRUE(fs::exists(root / file)) << file;
        WriteFile(root / file, text);
        return root;
    }

    /// A copy of the shipped content with one piece of a file's text replaced.
    fs::path ContentEdited(const std::string& file, const std::string& from, const std::string& to) {
        // Starts from the shipped file, not from an earlier copy, so edits do not add up over
        // several calls. Only the first occurrence is replaced; when the text is not found the
        // test fails, but a copy is still returned.
        std::string text = ReadFile(fs::path(HALVEX_TEST_RESOURCES) / file);
        const auto at = text.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
        return ContentWith(file, text);
    }

    fs::path dir_;
    int copies_ = 0;
};

/// A match of a few frames: enough to start the game and quit normally.
const std::vector<std::string> SHORT_MATCH{"--headless", "--frames", "5"};

// The first list is taken by value, so the shared SHORT_MATCH stays as it is.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(GameBinary, AValueSetInOneRunIsReadInTheNext) {
    const GameRun first = Run(With(SHORT_MATCH, {"--quality", "4"}));
    ASSERT_EQ(0, first.status) << first.err;
    EXPECT_TRUE(fs::exists(PrefsFile()));
    const GameRun second = Run({"--show-prefs"});
    ASSERT_EQ(0, second.status) << second.err;
    // The whole output is compared, so any extra line printed by --show-prefs fails the test as
    // well.
    EXPECT_EQ("Quality = 4\nSETTING_QUALITY = 4\n", second.out);
    // A run that sets nothing keeps what is stored.
    ASSERT_EQ(0, Run(SHORT_MATCH).status);
    EXPECT_EQ("Quality = 4\nSETTING_QUALITY = 4\n", Run({"--show-prefs"}).out);

    // --prefs names another file; the default one is left alone.
    const fs::path other = dir_ / "elsewhere" / "settings.json";
    ASSERT_EQ(0, Run(With(SHORT_MATCH, {"--prefs", other.string(), "--quality", "1"})).status);
    EXPECT_EQ("Quality = 1\nSETTING_QUALITY = 1\n", Run({"--prefs", other.string(), "--show-prefs"}).out);
    EXPECT_EQ("Quality = 4\nSETTING_QUALITY = 4\n", Run({"--show-prefs"}).out);
}

TEST_F(GameBinary, AnUnreadablePreferenceFileIsKeptAsideAndTheGameStarts) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"truncated", R"({"format": 1, "ints": {"Quality": )"},
        {"garbage", "\x7f\x45\x4c\x46 not a preference file"},
        {"wrong-typed", R"({"format": 1, "ints": {"Quality": "high"}, "floats": {}, "strings": {}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty data folder: the set-aside file then gets the suffix .bad-1
        // again, and the quality saved by the case before cannot be mistaken for this one's.
        fs::remove_all(DataHome());
        WriteFile(PrefsFile(), c.text);
        const GameRun run = Run(With(SHORT_MATCH, {"--quality", "3"}));
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.out.find("FINAL")) << run.out;
        EXPECT_EQ(1, Count(run.err, "kept as " + PrefsFile().string() + ".bad-1")) << run.err;
        // The damaged file must survive byte for byte, so that a player can still recover
        // something from it.
        EXPECT_EQ(c.text, ReadFile(PrefsFile().string() + ".bad-1"));
        EXPECT_EQ("Quality = 3\nSETTING_QUALITY = 3\n", Run({"--show-prefs"}).out) << "the game saved afresh";
    }
}

TEST_F(GameBinary, APreferenceFolderThatCannotBeWrittenGivesAWarningAndTheGamePlaysOn) {
    // Permissions do not stop the superuser; a file where the folder should be stops everybody.
    const fs::path folder = DataHome() / "halvex";
    if (::geteuid() == 0) {
        WriteFile(folder, "not a folder");
    } else {
        fs::create_directories(folder);
        // Read and execute let the game list and enter the folder, but without write permission no
        // file can be created in it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const GameRun run = Run(With(SHORT_MATCH, {"--quality", "3"}));
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("FINAL")) << run.out;
    // The warning must appear exactly once, even though the run may have more than one occasion to
    // save.
    EXPECT_EQ(1, Count(run.err, "Preferences could not be saved to " + PrefsFile().string())) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("the game goes on without saving them")) << run.err;
}

TEST_F(GameBinary, ContentItCannotUseStopsItWithOneClearMessageAndNoResult) {
    struct Case {
        const char* name;
        fs::path resources;
        std::vector<std::string> args;
        std::vector<std::string> says;
    };
    const std::string truncated = R"({"$type": "EngineSettings", "BallControl)";
    // The altered copies are all made while this table is built, before the first run. The folder
    // "nowhere" is never created, which is what makes the content missing.
    const Case cases[] = {
        {"no content", dir_ / "nowhere", {"--list-teams"}, {"content was not found", (dir_ / "nowhere").string()}},
        {"no content, a match", dir_ / "nowhere", SHORT_MATCH, {"content was not found"}},
        {"a truncated tuning file",
         ContentWith("Singletons/EngineSettings.json", truncated),
         SHORT_MATCH,
         {"Singletons/EngineSettings.json"}},
        {"a tuning value of the wrong type",
         ContentEdited("Singletons/EngineSettings.json", R"("BallControlMaxBallImpulse": 40)",
                       R"("BallControlMaxBallImpulse": "strong")"),
         SHORT_MATCH,
         {"Singletons/EngineSettings.json", "BallControlMaxBallImpulse"}},
        {"a broken animation clip",
         ContentWith("Animation/Clips/Player/Backpedal.json", R"({"$type": "AnimationClip", "length": "long"})"),
         SHORT_MATCH,
         {"Animation/Clips/Player/Backpedal.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = Run(c.args, c.resources);
        // Unusable content ends with status 1, while the unusable arguments in the next test end
        // with 2.
        EXPECT_EQ(1, run.status) << run.err;
        EXPECT_EQ("", run.out) << "nothing is reported as played";
        for (const std::string& part : c.says) {
            EXPECT_NE(std::string::npos, run.err.find(part)) << run.err;
        }
    }
    // The broken file's own fault is printed once, however often the game asks for it.
    const GameRun run = Run(SHORT_MATCH, ContentWith("Singletons/EngineSettings.json", truncated));
    EXPECT_EQ(1, Count(run.err, "parse error")) << run.err;
}

TEST_F(GameBinary, ABadTeamOrScreenshotIsRejectedBeforeAWindowOpens) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Several rows leave out --headless on purpose: if their arguments were accepted, the game
    // would go on to open a window.
    const Case cases[] = {
        {{"--watch", "--home", "Nowhere United"}, "--home \"Nowhere United\": no team has that name"},
        {{"--away", "Nowhere United"}, "--away \"Nowhere United\": no team has that name"},
        {{"--headless", "--home", "Nowhere United"}, "--home \"Nowhere United\": no team has that name"},
        {{"--screenshot", (dir_ / "missing" / "shot.png").string()}, "does not exist"},
        {{"--home", ""}, "--home was given an empty value"},
        {{"--seed", "-1"}, "--seed \"-1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const GameRun run = Run(c.args);
        EXPECT_EQ(2, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.says)) << run.err;
        // Run has removed the display variables, so an attempt to open a window could not succeed;
        // the message must therefore be about the argument and not mention a window.
        EXPECT_EQ(std::string::npos, run.err.find("window")) << "no window was tried: " << run.err;
        EXPECT_EQ(std::string::npos, run.out.find("MATCH")) << run.out;
    }
}

} // namespace
} // namespace Halvex::Tests
