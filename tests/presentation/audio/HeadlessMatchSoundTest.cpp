// A whole seeded match on the shipped content is silent headless, but its sounds are recorded.

#include "content/match/HeadlessMatch.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace Halvex::Tests {
namespace {

TEST(HeadlessMatchSound, AWholeMatchRecordsItsWhistlesKicksAndNetAndLeavesNoClipLoaded) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Content::HeadlessMatchOptions options;
    const auto teams = Content::HeadlessMatch::TeamNames();
    // at() throws if fewer than two teams are shipped, so the match cannot start with a missing
    // side.
    options.home = teams.at(0);
    options.away = teams.at(1);
    // The counts and the goal check below belong to this seed. Another seed gives another match
    // and may break them, for example by ending without a goal.
    options.seed = 3;
    const Content::HeadlessMatchResult r = Content::HeadlessMatch::Play(options);
    ASSERT_FALSE(r.failed) << r.note;
    ASSERT_TRUE(r.finalWhistle);
    ASSERT_FALSE(r.sounds.empty());

    // Gives the time of the first recorded sound whose clip name starts with `prefix`, or -1 if
    // there is none. The ASSERT_GE checks turn that -1 into a failure before the times are
    // compared.
    auto first = [&](const std::string& prefix) {
        for (const auto& s : r.sounds) {
            if (s.clip.rfind(prefix, 0) == 0) {
                return s.time;
            }
        }
        return -1.0;
    };
    auto count = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& s : r.sounds) {
            // rfind with position 0 can match at the very start of the name alone, which makes it
            // a starts-with test.
            n += s.clip.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    };
    const double kickOffWhistle = first("Whistle_Short");
    const double firstKick = first("Kick_");
    ASSERT_GE(kickOffWhistle, 0.0);
    ASSERT_GE(firstKick, 0.0);
    EXPECT_LT(kickOffWhistle, firstKick) << "the whistle comes before the first kick";
    EXPECT_EQ(1, count("Whistle_Last"));
    EXPECT_EQ("Whistle_Last", r.sounds.back().clip) << "the final whistle ends the match";
    EXPECT_GT(count("Kick_"), 20);
    EXPECT_GT(count("Ball_Control"), 10);
    EXPECT_GE(count("Ball_Net") + count("Ball_OutByNet"), 1) << "the ball met a net";
    EXPECT_EQ(1, count("Crowd_Ambience")) << "the crowd murmurs all match long";
    // Without a goal the next comparison would be 0 against 0 and would prove nothing about the
    // cheers.
    ASSERT_GT(r.homeGoals + r.awayGoals, 0) << "this seed scores";
    EXPECT_EQ(r.homeGoals + r.awayGoals, count("Crowd_Cheer")) << "a roar for every goal";
    EXPECT_EQ(0, r.soundClipsLoadedAfterClear);
}

} // namespace
} // namespace Halvex::Tests
