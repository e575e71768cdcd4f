#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day with no time zone attached: the game compares
// local times with local "now", the way the player reads the clock on the wall.
// Held as microseconds since 0001-01-01 00:00:00 (proleptic Gregorian).
class DateTime {
  public:
    using Duration = std::chrono::microseconds;

    constexpr DateTime() = default;

    // Fields out of range are normalised (month 13 is January of the next year).
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int microsecond = 0);
    static constexpr DateTime fromTicks(int64_t microseconds) { return DateTime(microseconds); }
    static DateTime unixEpoch();  // 1970-01-01 00:00:00
    static constexpr DateTime minValue() { return DateTime(0); }

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int microsecond() const;
    int dayOfWeek() const;  // 0 = Sunday
    DateTime date() const;  // midnight of the same day
    bool sameDay(const DateTime& other) const { return date() == other.date(); }

    int64_t ticks() const { return ticks_; }
    DateTime addSeconds(double seconds) const;
    DateTime addMinutes(double minutes) const { return addSeconds(minutes * 60.0); }
    DateTime addHours(double hours) const { return addSeconds(hours * 3600.0); }
    DateTime addDays(double days) const { return addSeconds(days * 86400.0); }
    DateTime withoutFraction() const { return DateTime(ticks_ - ticks_ % 1'000'000); }

    Duration operator-(const DateTime& other) const { return Duration(ticks_ - other.ticks_); }
    DateTime operator+(Duration d) const { return DateTime(ticks_ + d.count()); }
    auto operator<=>(const DateTime&) const = default;

    // The stored text form: "yyyy-MM-dd HH:mm:ss", fractions dropped. One fixed form so
    // that a saved date reads back the same whatever the machine's locale is.
    std::string toText() const;
    static std::optional<DateTime> parse(std::string_view text);

  private:
    explicit constexpr DateTime(int64_t ticks) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

// Whole days in a duration, fractions dropped toward zero.
int64_t wholeDays(DateTime::Duration d);
double totalSeconds(DateTime::Duration d);

}  // namespace engine
