/*
 * Joins the captured log lines into one string, each ended by a newline.
 */
#include "tests/support/LogLines.h"

namespace Halvex::Tests {

std::string JoinLines(const Engine::LogCapture& capture) {
    std::string all;
    for (const auto& line : capture.Lines()) {
        all += line.text;
        all += '\n';
    }
    return all;
}

} // namespace Halvex::Tests
