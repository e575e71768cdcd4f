/*
 * Checks DateTime's calendar arithmetic, its text form and its day differences, then a clock set
 * by hand and a seeded random generator. Each test builds its own values and never reads the real
 * time, so results do not depend on when or where it runs. Text is checked by printing a value and
 * parsing it back, the generator by running equal and unequal seeds side by side.
 */
#include "engine/platform/date_time.h"

#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "engine/platform/random.h"

namespace {

using engine::DateTime;

TEST(DateTime, PartsRoundTripAcrossCalendarEdges) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    for (const Case& c :
         {Case{1970, 1, 1, 0, 0, 0}, Case{2024, 2, 29, 23, 59, 59}, Case{2000, 12, 31, 12, 0, 1},
          Case{1, 1, 1, 0, 0, 0}, Case{2100, 3, 1, 6, 30, 0}}) {
        DateTime t = DateTime::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.year(), c.y);
        EXPECT_EQ(t.month(), c.mo);
        EXPECT_EQ(t.day(), c.d);
        EXPECT_EQ(t.hour(), c.h);
        EXPECT_EQ(t.minute(), c.mi);
        EXPECT_EQ(t.second(), c.s);
    }
    EXPECT_EQ(DateTime::minValue().year(), 1);
    EXPECT_EQ(DateTime::fromParts(2026, 12, 23).dayOfWeek(), 3);  // a Wednesday
    // Month 13 is carried into the next year, not refused; parse, by contrast, turns down a day
    // such as 30 February.
    EXPECT_EQ(DateTime::fromParts(2026, 13, 1), DateTime::fromParts(2027, 1, 1));
}

TEST(DateTime, TextFormDropsFractionsAndRejectsNonsense) {
    DateTime t = DateTime::fromParts(2026, 3, 7, 9, 5, 4, 750000);
    EXPECT_EQ(t.toText(), "2026-03-07 09:05:04");
    auto back = DateTime::parse(t.toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t.withoutFraction());
    EXPECT_EQ(DateTime::parse("1970-01-01 00:00:00"), DateTime::unixEpoch());
    // Each text breaks one rule: an impossible day, a one-digit month, a T separator, hour 24, a
    // trailing space.
    for (const char* bad : {"", "2026-02-30 00:00:00", "2026-1-01 00:00:00", "2026-01-01T00:00:00",
                            "2026-01-01 24:00:00", "2026-01-01 00:00:00 ", "yesterday"}) {
        EXPECT_FALSE(DateTime::parse(bad)) << bad;
    }
}

TEST(DateTime, DifferencesInWholeDays) {
    DateTime start = DateTime::fromParts(2026, 1, 1, 22, 0, 0);
    EXPECT_EQ(engine::wholeDays(start.addHours(47.99) - start), 1);
    EXPECT_EQ(engine::wholeDays(start.addHours(48) - start), 2);
    // Whole days are cut towards zero: -30 hours is -1.25 days and gives -1, where rounding down
    // would give -2.
    EXPECT_EQ(engine::wholeDays(start.addHours(-30) - start), -1);
    EXPECT_TRUE(start.sameDay(start.addHours(1.5)));
    // 22:00 plus two hours is exactly midnight, which already belongs to the next day.
    EXPECT_FALSE(start.sameDay(start.addHours(2)));
    EXPECT_DOUBLE_EQ(engine::totalSeconds(start.addSeconds(90) - start), 90.0);
}

TEST(ManualClock, SetsAndAdvances) {
    // Local time runs 120 minutes ahead of UTC, so 00:00:01 on 2 May is 22:00:01 on 1 May.
    engine::ManualClock clock(DateTime::fromParts(2026, 5, 1, 23, 59, 0), 120);
    clock.advanceSeconds(61);
    EXPECT_EQ(clock.nowLocal(), DateTime::fromParts(2026, 5, 2, 0, 0, 1));
    EXPECT_EQ(clock.nowUtc(), DateTime::fromParts(2026, 5, 1, 22, 0, 1));
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 100);
        EXPECT_EQ(x, b.range(0, 100));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 100);
        differs |= x != c.range(0, 100);
        float f = a.range(-1.5f, 2.5f);
        // The results are dropped, but b and c must draw as often as a, or the next integers
        // compared would come from different places in the sequences.
        b.range(-1.5f, 2.5f);
        c.range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_TRUE(differs);
    // The upper end is excluded for integers, yet an empty range returns its lower end.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 6), 5);
}

}  // namespace
