/*
 * Sends each log line to the console and to the registered sinks, all through one process-wide
 * state. A formatted line reaches Write, which applies the console level and then hands the line
 * to the sinks, whatever its level. The once variants test a key first and then take the same
 * path. LogCapture registers itself as a sink while it lives and stores what it receives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace Engine {

namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    // Shared by WarningOnce and ErrorOnce: a key already spent on a warning also silences an error
    // with that key.
    std::unordered_set<std::string> onceKeys;
    LogLevel consoleLevel = LogLevel::Info;
};

// Built on first use, so logging from another file's static initialiser finds a constructed state.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (level >= s.consoleLevel) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        if (level != LogLevel::Info) {
            std::fflush(out);
        }
    }
    // A sink may remove itself while writing; iterate over a copy.
    std::vector<LogSink*> sinks = s.sinks;
    // A sink added during this loop is not in the copy and gets its first line from the next
    // Write.
    for (LogSink* sink : sinks) {
        sink->Write(level, line);
    }
}

bool Log::Wants(LogLevel level) {
    const LogState& s = State();
    // Must mirror the conditions in Write, or formatted lines are dropped or wasted.
    return level >= s.consoleLevel || !s.sinks.empty();
}

void Log::WarningOnce(const std::string& key, std::string_view line) {
    if (State().onceKeys.insert(key).second) {
        Write(LogLevel::Warning, line);
    }
}

void Log::ErrorOnce(const std::string& key, std::string_view line) {
    if (State().onceKeys.insert(key).second) {
        Write(LogLevel::Error, line);
    }
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleLevel(LogLevel minimum) {
    State().consoleLevel = minimum;
}

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view line) {
    lines_.push_back({level, std::string(line)});
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

int LogCapture::CountContaining(std::string_view fragment, LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

} // namespace Engine
