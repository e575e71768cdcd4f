// The energy clock, the contact-sound clock and the countdown texts of Global.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/config/global_params.h"
#include "game/core/change_events.h"
#include "game/core/player_system.h"
#include "game/services/global.h"
#include "services_fixture.h"
#include "temp_dir.h"

namespace {

using engine::DateTime;
using services_testing::ServicesFixture;

struct EnergyEvents {
    int raised = 0;
    float lastEnd = -1;
    EnergyEvents() {
        PlayerSystemEvents::EventRefreshEnergy.Add(this, [this](float, float end) {
            ++raised;
            lastEnd = end;
        });
    }
    ~EnergyEvents() { PlayerSystemEvents::EventRefreshEnergy.Remove(this); }
};

// The clock's state as a running game would have it: `energy` points, the reference time
// `elapsed` seconds before now.
void startClock(ServicesFixture& f, int interval, int maximum, int energy, double elapsed) {
    f.setParam(GlobalParamId::SecondsPerEnergy, std::to_string(interval));
    f.setParam(GlobalParamId::MaxEnergy, std::to_string(maximum));
    PlayerSystem::Energy = energy;
    PlayerSystem::LastEnergiesTime = f.clock.nowLocal().addSeconds(-elapsed);
    PlayerSystem::IsRefreshEnergies = true;
}

struct RefillCase {
    const char* what;
    int interval, maximum, energy;
    double elapsed;
    int expected;
    bool refilled;  // the reference time moved to now and the event was raised
};

TEST(EnergyClock, RefillsByWholeRoundedPointsUpToTheMaximum) {
    const RefillCase cases[] = {
        {"25 minutes at 600 s a point: 2.5 rounds to the even 2", 600, 5, 2, 1500, 4, true},
        {"1.5 points round up to 2", 300, 5, 2, 450, 4, true},
        {"1.4 points give 1; the rest is lost", 300, 5, 2, 420, 3, true},
        {"exactly one interval is not yet more than one", 600, 5, 2, 600, 2, false},
        {"just past one interval", 600, 5, 2, 600.5, 3, true},
        {"a day away fills to the maximum and no further", 600, 5, 2, 86400, 5, true},
        {"the clock set back an hour adds nothing", 600, 5, 2, -3600, 2, false},
        {"below one interval nothing happens", 600, 5, 4, 599, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServicesFixture f;
        EnergyEvents events;
        startClock(f, c.interval, c.maximum, c.energy, c.elapsed);
        DateTime before = PlayerSystem::LastEnergiesTime;
        f.frames(1);
        EXPECT_EQ(PlayerSystem::Energy, c.expected);
        if (c.refilled) {
            EXPECT_EQ(PlayerSystem::LastEnergiesTime, f.clock.nowLocal());
            EXPECT_EQ(PlayerSystem::GetEnergy(), c.expected);
            EXPECT_EQ(PlayerSystem::GetLastEnergyTime(), f.clock.nowLocal().withoutFraction());
            EXPECT_EQ(events.raised, 1);
            EXPECT_EQ(events.lastEnd, static_cast<float>(c.expected));
        } else {
            EXPECT_EQ(PlayerSystem::LastEnergiesTime, before);
            EXPECT_EQ(events.raised, 0);
        }
        // The next frame, at the same moment, adds nothing more.
        f.frames(1);
        EXPECT_EQ(PlayerSystem::Energy, c.expected);
    }
}

TEST(EnergyClock, AClockSetBackwardsWaitsUntilItPassesTheReferenceAgain) {
    ServicesFixture f;
    startClock(f, 600, 5, 2, 0);
    DateTime reference = PlayerSystem::LastEnergiesTime;
    f.clock.advanceHours(-5);
    f.frames(3);
    EXPECT_EQ(PlayerSystem::Energy, 2);
    EXPECT_EQ(PlayerSystem::LastEnergiesTime, reference);
    // Back to the reference and a full interval on: one point, counted from the
    // reference, not from when the clock went wrong.
    f.clock.set(reference.addSeconds(599));
    f.frames(1);
    EXPECT_EQ(PlayerSystem::Energy, 2);
    f.clock.set(reference.addSeconds(601));
    f.frames(1);
    EXPECT_EQ(PlayerSystem::Energy, 3);
}

TEST(EnergyClock, AtOrAboveTheMaximumOnlyTheReferenceFollowsTheClock) {
    ServicesFixture f;
    EnergyEvents events;
    startClock(f, 600, 5, 7, 5000);  // a video gave more than the maximum
    f.frames(1);
    EXPECT_EQ(PlayerSystem::Energy, 7);
    EXPECT_EQ(PlayerSystem::LastEnergiesTime, f.clock.nowLocal());
    EXPECT_EQ(events.raised, 0);
    // Spending below the maximum: the first point comes one full interval later.
    PlayerSystem::Energy = 4;
    f.clock.advanceSeconds(599);
    f.frames(1);
    EXPECT_EQ(PlayerSystem::Energy, 4);
    f.clock.advanceSeconds(2);
    f.frames(1);
    EXPECT_EQ(PlayerSystem::Energy, 5);
}

TEST(EnergyClock, StoppedUntilTheMenuStartsIt) {
    ServicesFixture f;
    startClock(f, 600, 5, 2, 5000);
    PlayerSystem::IsRefreshEnergies = false;
    f.frames(2);
    EXPECT_EQ(PlayerSystem::Energy, 2);
}

TEST(EnergyClock, BadParametersStopItWithOneReportUntilTheyAreMended) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "5"}, {"ten", "5"}, {"600", "five"}, {"-600", "5"}, {"600", "0"}};
    for (const auto& [interval, maximum] : cases) {
        SCOPED_TRACE(std::string(interval) + " / " + maximum);
        ServicesFixture f;
        startClock(f, 600, 5, 2, 5000);
        f.setParam(GlobalParamId::SecondsPerEnergy, interval);
        f.setParam(GlobalParamId::MaxEnergy, maximum);
        DateTime reference = PlayerSystem::LastEnergiesTime;
        f.frames(60);
        EXPECT_EQ(PlayerSystem::Energy, 2);
        EXPECT_EQ(PlayerSystem::LastEnergiesTime, reference);
        EXPECT_EQ(f.captured.count("energy clock stopped"), 1u);
        EXPECT_LE(f.errorLines(), 2u);  // and the table reader's own line, if it had one

        f.setParam(GlobalParamId::SecondsPerEnergy, "600");
        f.setParam(GlobalParamId::MaxEnergy, "5");
        f.frames(1);
        EXPECT_EQ(PlayerSystem::Energy, 5);
    }
}

TEST(EnergyClock, TimeAwayFromTheGameCountsAfterARestart) {
    testing_support::TempDir dir;
    game_testing::GameFixture f(dir.path() / "save.db");
    f.startProcess();
    // Settle at 2 of 5 with the reference now, as after two levels were started.
    PlayerSystem::Energy = 2;
    PlayerSystem::SetEnergy(2);
    PlayerSystem::LastEnergiesTime = f.clock.nowLocal();
    PlayerSystem::SetLastEnergyTime(f.clock.nowLocal());
    f.frames(1);
    DateTime quit = f.clock.nowLocal();
    f.endProcess();

    f.clock.advanceSeconds(25 * 60);  // 2.5 intervals of 600 s while the game was closed
    f.startProcess();
    f.frames(1);  // the menu has started the clock; its first tick
    EXPECT_EQ(PlayerSystem::Energy, 4);
    EXPECT_EQ(PlayerSystem::GetEnergy(), 4);
    EXPECT_EQ(PlayerSystem::GetLastEnergyTime(), quit.addMinutes(25).withoutFraction());
}

TEST(EnergyClock, TheFirstStartFillsUpAtOnceFromTheEpoch) {
    game_testing::GameFixture f;
    f.startProcess();  // an empty store: energy 0, reference 1970-01-01
    EnergyEvents events;
    f.frames(1);  // the menu has started the clock; its first tick
    EXPECT_EQ(PlayerSystem::Energy, 5);
    EXPECT_EQ(PlayerSystem::GetEnergy(), 5);
    f.frames(3);  // full now: nothing more to raise
    EXPECT_EQ(events.raised, 1);
    EXPECT_EQ(PlayerSystem::GetLastEnergyTime(), f.clock.nowLocal().withoutFraction());
}

TEST(ContactSoundClock, AddsEachFramesDuration) {
    ServicesFixture f;
    PlayerSystem::CollisionObstacleTime = 0;
    f.frames(30);
    EXPECT_NEAR(PlayerSystem::CollisionObstacleTime, 0.5f, 1e-4f);
}

TEST(CountdownText, HoursMinutesAndSecondsOfTwoDigitsAtLeast) {
    const std::pair<int, const char*> cases[] = {
        {3725, "01:02:05"}, {0, "00:00:00"},     {59, "00:00:59"},
        {3599, "00:59:59"}, {86399, "23:59:59"}, {100 * 3600, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Global::ConvertToTimeString(seconds), text) << seconds;
    }
}

TEST(EnergyText, EnergyThenTheMaximumAsStored) {
    ServicesFixture f;
    f.setParam(GlobalParamId::MaxEnergy, "5");
    PlayerSystem::Energy = 3;
    EXPECT_EQ(Global::GetEnergyText(), "3/5");
    PlayerSystem::Energy = 12;
    EXPECT_EQ(Global::GetEnergyText(), "12/5");
}

}  // namespace
