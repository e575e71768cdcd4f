/*
 * Converts between calendar fields and a single count of microseconds, and reads and writes the
 * fixed text form. Fields become a day number plus a time of day, and the getters undo this from
 * ticks_ on each call. Divisions into days round down, so that times before year 1 still have a
 * time of day from 0 up.
 */
#include "engine/platform/date_time.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days from 0001-01-01 to the given civil date (Howard Hinnant's algorithm, shifted).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. For 1970-01-01, y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080, so fromUnix is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t fromUnix = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return fromUnix + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

// Inverse of daysFromCivil(). Day 719162 gives era 4, yoe 369 and doy 306; mp is then 10, counted
// from March, which is January, and the year goes back up to 1970.
Civil civilFromDays(int64_t daysSince0001) {
    int64_t z = daysSince0001 - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), m, d};
}

// Rounds down where / rounds toward zero: floorDiv(-1, 12) is -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Takes exactly the given number of digits, without sign or spaces. On failure pos and out stay as
// they were.
bool readNumber(std::string_view text, size_t& pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    out = value;
    return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                             int microsecond) {
    // Month 0 gives y = year - 1 and m = 12, December of the year before.
    int64_t y = year + floorDiv(month - 1, 12);
    int64_t m = (month - 1) - floorDiv(month - 1, 12) * 12 + 1;
    // The day is added to the first of the month, so extra days run on: 31 February 2023 becomes 3
    // March. Hours, minutes and seconds carry over in the same way.
    int64_t days = daysFromCivil(y, static_cast<unsigned>(m), 1) + (day - 1);
    int64_t ticks =
        days * kMicrosPerDay +
        (static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second) *
            kMicrosPerSecond +
        microsecond;
    return DateTime(ticks);
}

DateTime DateTime::unixEpoch() {
    return fromParts(1970, 1, 1);
}

int DateTime::year() const {
    return civilFromDays(floorDiv(ticks_, kMicrosPerDay)).year;
}
int DateTime::month() const {
    return static_cast<int>(civilFromDays(floorDiv(ticks_, kMicrosPerDay)).month);
}
int DateTime::day() const {
    return static_cast<int>(civilFromDays(floorDiv(ticks_, kMicrosPerDay)).day);
}

// Stays within 0 and one day less a microsecond, even for negative ticks: -1 is 23:59:59.999999 of
// the day before.
static int64_t microsOfDay(int64_t ticks) {
    return ticks - floorDiv(ticks, kMicrosPerDay) * kMicrosPerDay;
}

int DateTime::hour() const {
    return static_cast<int>(microsOfDay(ticks_) / (3600 * kMicrosPerSecond));
}
int DateTime::minute() const {
    return static_cast<int>(microsOfDay(ticks_) / (60 * kMicrosPerSecond) % 60);
}
int DateTime::second() const {
    return static_cast<int>(microsOfDay(ticks_) / kMicrosPerSecond % 60);
}
int DateTime::microsecond() const {
    return static_cast<int>(microsOfDay(ticks_) % kMicrosPerSecond);
}

int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    int64_t days = floorDiv(ticks_, kMicrosPerDay);
    // The + 7 lifts negative remainders, and the + 1 makes day 0 a Monday. Day 719162 leaves 3,
    // and (3 + 7 + 1) % 7 is 4, Thursday.
    return static_cast<int>((days % 7 + 7 + 1) % 7);
}

DateTime DateTime::date() const {
    return DateTime(floorDiv(ticks_, kMicrosPerDay) * kMicrosPerDay);
}

DateTime DateTime::addSeconds(double seconds) const {
    // Rounds to the nearest microsecond, so a product just short of a whole one is not cut down.
    // addMinutes(), addHours() and addDays() come through here too.
    return DateTime(ticks_ + static_cast<int64_t>(std::llround(seconds * kMicrosPerSecond)));
}

std::string DateTime::toText() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year(), month(), day(),
                  hour(), minute(), second());
    return buffer;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Each part must match in turn and the text must end after the seconds, so trailing characters
    // are refused.
    if (!readNumber(text, pos, 4, y) || !expect(text, pos, '-') || !readNumber(text, pos, 2, mo) ||
        !expect(text, pos, '-') || !readNumber(text, pos, 2, d) || !expect(text, pos, ' ') ||
        !readNumber(text, pos, 2, h) || !expect(text, pos, ':') || !readNumber(text, pos, 2, mi) ||
        !expect(text, pos, ':') || !readNumber(text, pos, 2, s) || pos != text.size()) {
        return std::nullopt;
    }
    // The day has no upper limit here, since it depends on the month. fromParts() carries a
    // surplus day into a later month, and the comparison below notices: 29 February 2023 comes
    // back as day 1.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    DateTime result = fromParts(y, mo, d, h, mi, s);
    if (result.day() != d) return std::nullopt;  // 31 February and the like
    return result;
}

int64_t wholeDays(DateTime::Duration d) {
    return d.count() / kMicrosPerDay;
}

double totalSeconds(DateTime::Duration d) {
    // Converting before dividing keeps the fraction: 1,500,000 microseconds give 1.5.
    return static_cast<double>(d.count()) / static_cast<double>(kMicrosPerSecond);
}

}  // namespace engine
