#pragma once
/// Wall-clock times as 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian).
/// Tick 0 (`DateTime::MinValue()`) is the "never" value: earlier than every real time, and
/// differences of any two values fit in 64 bits without overflow.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    static constexpr DateTime MinValue() { return DateTime(0); }
    static DateTime FromUnixSeconds(double seconds);
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    std::int64_t Ticks() const { return ticks_; }
    double ToUnixSeconds() const;
    DateTime AddSeconds(double seconds) const;
    /// `this - other` in seconds.
    double SecondsSince(const DateTime& other) const;
    double HoursSince(const DateTime& other) const { return SecondsSince(other) / 3600.0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    /// "yyyy/MM/dd HH:mm:ss" with literal "/" and ":", whatever the locale.
    std::string ToText() const;
    /// Parses exactly the ToText form; anything else gives nothing.
    static std::optional<DateTime> ParseText(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    std::int64_t ticks_ = 0;
};

} // namespace Engine
