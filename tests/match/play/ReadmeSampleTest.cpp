// The README's sample of a headless match is what that command prints: the same seed plays the
// same match, so the sample goes stale only when the game's play changes, and then this says so.

#include "content/match/HeadlessMatch.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

constexpr const char* SAMPLE_COMMAND = "$ scripts/play.sh --headless --home \"Brazil\" --away \"Argentina\" --seed 3";

/// The lines of the README's sample after the command and its MATCH line, up to the block's end.
std::vector<std::string> SampleLines() {
    const auto readme = Engine::ResourceStore::DefaultRoot().parent_path().parent_path() / "README.md";
    std::ifstream in(readme);
    std::vector<std::string> lines;
    std::string line;
    bool inSample = false;
    while (std::getline(in, line)) {
        if (!inSample) {
            inSample = line == SAMPLE_COMMAND;
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            break;
        }
        if (line.rfind("MATCH ", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(ReadmeSample, TheHeadlessSampleIsWhatTheCommandPrints) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    const std::vector<std::string> sample = SampleLines();
    ASSERT_FALSE(sample.empty()) << "the README has no sample after: " << SAMPLE_COMMAND;
    Content::HeadlessMatchOptions options;
    options.home = "Brazil";
    options.away = "Argentina";
    options.seed = 3;
    std::vector<std::string> printed;
    Content::HeadlessMatch::Play(options, [&](const std::string& line) { printed.push_back(line); });
    EXPECT_EQ(sample, printed);
}

} // namespace
} // namespace Halvex::Tests
