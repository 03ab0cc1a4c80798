#pragma once
/// The engine's log: information, warning and error lines, one line per message.
/// Game code writes its own fixed texts; the log adds nothing to a line.
/// Sinks receive every line; the console sink is installed by default and writes
/// warnings and errors to stderr, information to stdout.

#include "engine/core/Format.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

/// Receives log lines. Sinks are registered and removed on the main thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    // A line nobody receives (below the console's level, no sink) is not formatted: the match
    // logs every frame, and formatting allocates.
    template <class... Args> static void Info(std::string_view pattern, const Args&... args) {
        if (Wants(LogLevel::Info)) {
            Write(LogLevel::Info, Format(pattern, args...));
        }
    }
    template <class... Args> static void Warning(std::string_view pattern, const Args&... args) {
        if (Wants(LogLevel::Warning)) {
            Write(LogLevel::Warning, Format(pattern, args...));
        }
    }
    template <class... Args> static void Error(std::string_view pattern, const Args&... args) {
        if (Wants(LogLevel::Error)) {
            Write(LogLevel::Error, Format(pattern, args...));
        }
    }
    /// Whether a line of `level` reaches the console or any sink.
    static bool Wants(LogLevel level);

    /// Writes `line` once per `key` for the life of the process; the engine uses it for
    /// its own repeated warnings (one per object and cause).
    static void WarningOnce(const std::string& key, std::string_view line);
    static void ErrorOnce(const std::string& key, std::string_view line);

    static void Write(LogLevel level, std::string_view line);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    /// Turns the console sink on or off (tests keep it on; the match runner may mute information).
    static void SetConsoleLevel(LogLevel minimum);
};

/// Captures every line written while it lives. For tests.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;

    const std::vector<Line>& Lines() const { return lines_; }
    /// Number of lines equal to `text` (any level).
    int Count(std::string_view text) const;
    /// Number of lines containing `fragment` at `level`.
    int CountContaining(std::string_view fragment, LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

} // namespace Engine
