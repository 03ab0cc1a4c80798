/*
 * Checks the text side of the engine: filling numbered placeholders, turning C++ type names into
 * dotted ones, and counting log lines. The three meet in logging, where a pattern and its
 * arguments are formatted before a capture compares the finished line.
 */
#include "engine/core/Format.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

namespace Halvex::MatchEngine::Events {
struct SampleEvent {};
} // namespace Halvex::MatchEngine::Events

namespace {

struct FormatCase {
    std::string expected;
    std::string actual;
};

TEST(Format, ArgumentsReadAsTheGameWritesThem) {
    // A float with a whole value drops its fraction, so 1.0f reads 1, while the vector's
    // components show two decimals. Zeros after the colon set the least width: 5 with two of them
    // is 05.
    const FormatCase cases[] = {
        {"Load scene DefaultScene", Engine::Format("Load scene {0}", "DefaultScene")},
        {"2.5 1 420", Engine::Format("{0} {1} {2}", 2.5f, 1.0f, 420)},
        {"True/False", Engine::Format("{0}/{1}", true, false)},
        {"07:05", Engine::Format("{0:00}:{1:00}", 7, 5)},
        {"007", Engine::Format("{0:000}", 7)},
        {"b a", Engine::Format("{1} {0}", "a", "b")},
        {"(1.00, 2.50, -3.00)", Engine::Format("{0}", Engine::Vector3(1.0f, 2.5f, -3.0f))},
        {"{literal} 3", Engine::Format("{{literal}} {0}", 3)},
        {"0.1", Engine::Format("{0}", 0.1f)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, c.actual);
    }
}

TEST(Format, MalformedPatternIsReturnedAsItStands) {
    // With one argument passed, index 3 has nothing to show, so the placeholder stays visible in
    // the result.
    EXPECT_EQ("missing {3}", Engine::Format("missing {3}", 1));
    EXPECT_EQ("open {0", Engine::Format("open {0", 1));
}

TEST(TypeNames, FullAndShortNamesFollowTheNamespaces) {
    using Halvex::MatchEngine::Events::SampleEvent;
    EXPECT_EQ("Halvex.MatchEngine.Events.SampleEvent", Engine::FullTypeName<SampleEvent>());
    EXPECT_EQ("SampleEvent", Engine::ShortTypeName<SampleEvent>());
    EXPECT_EQ("Vec", Engine::Detail::ShortNameOf("Vec"));
    // The cut follows the last dot outside the angle brackets; the last dot of all would leave
    // only "B>".
    EXPECT_EQ("Pool<Halvex.A.B>", Engine::Detail::ShortNameOf("Halvex.Utilities.Pool<Halvex.A.B>"));
}

TEST(Log, CaptureCountsLinesAndOnceKeysWriteOnce) {
    // Created before the first line is written, so that the lines below land in it.
    Engine::LogCapture capture;
    Engine::Log::Warning("{0} has multiple instances.", "X");
    Engine::Log::WarningOnce("test-once-key", "only once");
    // Repeats the key and therefore adds no line, which keeps the count at 1.
    Engine::Log::WarningOnce("test-once-key", "only once");
    EXPECT_EQ(1, capture.Count("X has multiple instances."));
    EXPECT_EQ(1, capture.Count("only once"));
    EXPECT_EQ(1, capture.CountContaining("multiple", Engine::LogLevel::Warning));
    EXPECT_EQ(0, capture.CountContaining("multiple", Engine::LogLevel::Error));
}

} // namespace
