/*
 * Checks how argument lists become options, an error or a help text, by handing them to
 * ParseCommandLine and reading the CommandLine it returns. The exitStatus tells the outcomes
 * apart: it is empty when the options can be used, USAGE_ERROR when error holds a message, and 0
 * when help was asked for. Screenshot paths go through CheckScreenshotPath instead, which returns
 * its complaint as a string and an empty string for a usable path. That check looks at real
 * folders, so its test makes a temporary one named after the process and removes it at the end.
 */
#include "app/CommandLine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Halvex::Tests {
namespace {

using App::CommandLine;
using App::ParseCommandLine;

TEST(CommandLine, EveryBadValueGetsOneMessageNamingTheOptionAndTheValue) {
    struct Case {
        std::vector<std::string> args;
        const char* names;
    };
    // Some values sit just past a limit: 18446744073709551616 is 2^64, one more than 64 unsigned
    // bits can hold, and 1099511627777 is 2^40 + 1. The headless rows hold well-formed options
    // that are refused only because of the combination.
    const Case cases[] = {
        {{"--seed", "-1"}, "--seed \"-1\""},
        {{"--seed", "18446744073709551616"}, "--seed \"18446744073709551616\""},
        {{"--seed", ""}, "--seed \"\""},
        {{"--seed", "010"}, "--seed \"010\""},
        {{"--seed", "7x"}, "--seed \"7x\""},
        {{"--frames", "010"}, "--frames \"010\""},
        {{"--frames", "-5"}, "--frames \"-5\""},
        {{"--frames", "1099511627777"}, "--frames \"1099511627777\""},
        {{"--home", ""}, "--home"},
        {{"--away", ""}, "--away"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--prefs", ""}, "--prefs"},
        {{"--level", "7"}, "--level \"7\""},
        {{"--level", "02"}, "--level \"02\""},
        {{"--home-kit", "third"}, "--home-kit \"third\""},
        {{"--side", "both"}, "--side \"both\""},
        {{"--daytime", "dusk"}, "--daytime \"dusk\""},
        {{"--quality", "9"}, "--quality \"9\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--bogus"}, "--bogus is not an option"},
        {{"Brazil"}, "\"Brazil\" is not an option"},
        {{"--headless", "--watch"}, "--watch"},
        {{"--headless", "--side", "home"}, "--side"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLine line = ParseCommandLine(c.args);
        // An empty status becomes -1 and so fails the comparison. Being an ASSERT, the first wrong
        // status ends the test and the later cases are not tried.
        ASSERT_EQ(App::USAGE_ERROR, line.exitStatus.value_or(-1)) << line.error;
        EXPECT_NE(std::string::npos, line.error.find(c.names)) << line.error;
        EXPECT_EQ(std::string::npos, line.error.find('\n')) << "one line: " << line.error;
        // The parser's own vocabulary is not the player's.
        for (const char* internal : {"->", "Check", "FAILED", "Could not convert", "required", "UINT", "INT"}) {
            // The search is case-sensitive and also covers the argument echoed in the message, so
            // a new case whose value contains a word such as INT would fail here even with a good
            // message.
            EXPECT_EQ(std::string::npos, line.error.find(internal)) << line.error;
        }
    }
}

TEST(CommandLine, GoodValuesAreReadAsWritten) {
    const CommandLine line = ParseCommandLine({"--seed", "18446744073709551615", "--frames", "0", "--level", "4",
                                               "--home", "brazil", "--away-kit", "HOME", "--daytime", "Night",
                                               "--quality", "0", "--prefs", "/tmp/p.json", "--headless"});
    // Tests whether a status is present, not whether it is zero: the 0 that --help sets would fail
    // here too.
    ASSERT_FALSE(line.exitStatus) << line.error;
    // This is 2^64 - 1, the largest seed that fits, and the neighbour of the value refused in the
    // test above.
    EXPECT_EQ(18446744073709551615ull, line.options.seed);
    EXPECT_EQ(0u, line.options.frames);
    EXPECT_EQ(Data::AILevel::Legendary, line.options.level);
    EXPECT_EQ("brazil", line.options.home.value_or("(none)"));
    EXPECT_FALSE(line.options.away);
    EXPECT_FALSE(line.options.awayAwayKit);
    // HOME leaves awayAwayKit false, just as giving no kit could, so this separate flag is what
    // tells an explicit choice from none.
    EXPECT_TRUE(line.options.awayKitGiven) << "a kit given is worn whatever the other side wears";
    EXPECT_EQ(Content::DayTime::Night, line.options.dayTime);
    // The fallback of -1 keeps a given quality of 0 apart from no quality at all.
    EXPECT_EQ(0, line.options.quality.value_or(-1));
    EXPECT_EQ("/tmp/p.json", line.options.prefsFile);
    EXPECT_TRUE(line.options.headless);

    const CommandLine defaults = ParseCommandLine({});
    ASSERT_FALSE(defaults.exitStatus);
    EXPECT_EQ(1u, defaults.options.seed);
    EXPECT_FALSE(defaults.options.quality) << "not given: the stored level applies";
    EXPECT_FALSE(defaults.options.home);
    EXPECT_FALSE(defaults.options.awayKitGiven) << "not given: the away side's kit follows the clash rule";

    const CommandLine help = ParseCommandLine({"--help"});
    EXPECT_EQ(0, help.exitStatus.value_or(-1));
    EXPECT_NE(std::string::npos, help.help.find("--prefs"));
}

TEST(CommandLine, AScreenshotPathIsCheckedBeforeAnythingIsDrawn) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("halvex-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The picture itself does not exist yet; its folder does, and that is enough. The next line
    // shows that the case of the extension does not matter.
    EXPECT_EQ("", App::CheckScreenshotPath((dir / "frame.png").string()));
    EXPECT_EQ("", App::CheckScreenshotPath((dir / "FRAME.PNG").string()));
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {(dir / "missing" / "frame.png").string(), "does not exist"},
        {(dir / "frame.jpg").string(), "ending in .png"},
        {(dir / "frame").string(), "ending in .png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string error = App::CheckScreenshotPath(c.file);
        EXPECT_NE(std::string::npos, error.find(c.says)) << error;
        EXPECT_NE(std::string::npos, error.find(c.file)) << error;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace Halvex::Tests
