#pragma once

#include "engine/platform/date_time.h"

namespace engine {

// Wall-clock time as the game sees it. The running game uses the system clock;
// tests set and advance a manual one.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime nowLocal() const = 0;
    virtual DateTime nowUtc() const = 0;
};

class SystemClock final : public Clock {
  public:
    DateTime nowLocal() const override;
    DateTime nowUtc() const override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(DateTime local = DateTime::fromParts(2026, 1, 1, 12),
                         int utcOffsetMinutes = 0)
        : local_(local), utcOffsetMinutes_(utcOffsetMinutes) {}

    DateTime nowLocal() const override { return local_; }
    DateTime nowUtc() const override { return local_.addMinutes(-utcOffsetMinutes_); }

    void set(DateTime local) { local_ = local; }
    void advanceSeconds(double seconds) { local_ = local_.addSeconds(seconds); }
    void advanceHours(double hours) { local_ = local_.addHours(hours); }
    void setUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }

  private:
    DateTime local_;
    int utcOffsetMinutes_;
};

}  // namespace engine
