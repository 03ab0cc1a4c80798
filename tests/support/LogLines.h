#pragma once

#include "engine/core/Log.h"

#include <string>

namespace Halvex::Tests {

/// Every captured line, one per row: for failure messages that show what the log said.
std::string JoinLines(const Engine::LogCapture& capture);

} // namespace Halvex::Tests
