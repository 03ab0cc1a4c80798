/*
 * Converts between tick counts, Unix seconds, calendar parts and text. Dates pass through a pair
 * of inverse functions that count days from 1970, and UNIX_EPOCH_DAYS shifts that count to the
 * year-1 origin of the ticks. The time of day is read from division remainders. ParseText checks
 * shape and ranges before it calls FromParts, which checks nothing itself.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>

namespace Engine {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_DAYS = 719162;

// Civil date <-> days since 1970-01-01 (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month offsets fixed.
    y -= m <= 2;
    // Taking off 399 first makes the division round down for negative years: -1 gives era -1, not
    // 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March as 0, so 1 May gives (153 * 2 + 2) / 5 = 61, the days of March and
    // April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 has era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days so that the last day of a cycle stays in its own year:
    // doe 146096 gives (146096 - 100 + 4 - 1) / 365 = 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverse of the month formula: doy 61 gives mp 2, which is May, and then day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

constexpr std::int64_t TICKS_PER_DAY = DateTime::TICKS_PER_SECOND * 86400;

} // namespace

DateTime DateTime::FromUnixSeconds(double seconds) {
    return DateTime(UNIX_EPOCH_DAYS * TICKS_PER_DAY +
                    static_cast<std::int64_t>(std::llround(seconds * TICKS_PER_SECOND)));
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UNIX_EPOCH_DAYS;
    return DateTime(days * TICKS_PER_DAY +
                    (std::int64_t(hour) * 3600 + minute * 60 + second) * TICKS_PER_SECOND);
}

double DateTime::ToUnixSeconds() const {
    return static_cast<double>(ticks_ - UNIX_EPOCH_DAYS * TICKS_PER_DAY) / TICKS_PER_SECOND;
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(ticks_ + static_cast<std::int64_t>(std::llround(seconds * TICKS_PER_SECOND)));
}

double DateTime::SecondsSince(const DateTime& other) const {
    // Subtracting as integers first keeps full precision, as present-day tick counts exceed what a
    // double holds exactly.
    return static_cast<double>(ticks_ - other.ticks_) / TICKS_PER_SECOND;
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks_ / TICKS_PER_DAY - UNIX_EPOCH_DAYS, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks_ / TICKS_PER_DAY - UNIX_EPOCH_DAYS, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks_ / TICKS_PER_DAY - UNIX_EPOCH_DAYS, y, m, d);
    return d;
}
int DateTime::Hour() const {
    return static_cast<int>((ticks_ % TICKS_PER_DAY) / (TICKS_PER_SECOND * 3600));
}
int DateTime::Minute() const {
    return static_cast<int>((ticks_ % (TICKS_PER_SECOND * 3600)) / (TICKS_PER_SECOND * 60));
}
int DateTime::Second() const {
    return static_cast<int>((ticks_ % (TICKS_PER_SECOND * 60)) / TICKS_PER_SECOND);
}

std::string DateTime::ToText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::ParseText(std::string_view text) {
    // Exactly "dddd/dd/dd dd:dd:dd".
    static constexpr std::string_view SHAPE = "dddd/dd/dd dd:dd:dd";
    if (text.size() != SHAPE.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < SHAPE.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (SHAPE[i] == 'd' ? !digit : text[i] != SHAPE[i]) {
            return std::nullopt;
        }
    }
    auto num = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) {
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    int year = num(0, 4), month = num(5, 2), day = num(8, 2);
    int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    static constexpr int DAYS_IN_MONTH[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table, and digits alone cannot make a negative
    // hour.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DAYS_IN_MONTH[month - 1] || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    // The table allows 29 February in every year, so the leap rule decides here: 1900 fails, 2000
    // passes.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) {
        return std::nullopt;
    }
    return FromParts(year, month, day, hour, minute, second);
}

} // namespace Engine
