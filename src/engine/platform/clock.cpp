/*
 * Reads the system clock once per call and splits it into calendar fields, with localtime_r or
 * gmtime_r choosing local time or UTC.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

DateTime fromTm(const std::tm& tm, int64_t micros) {
    // tm counts years from 1900 and months from 0.
    return DateTime::fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               tm.tm_sec, static_cast<int>(micros));
}

template <typename Convert>
DateTime now(Convert convert) {
    // Seconds and fraction come from one reading, so they cannot straddle a second boundary.
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
    std::tm tm{};
    convert(&seconds, &tm);
    return fromTm(tm, micros % 1'000'000);
}

}  // namespace

DateTime SystemClock::nowLocal() const {
    return now(localtime_r);
}
DateTime SystemClock::nowUtc() const {
    return now(gmtime_r);
}

}  // namespace engine
