/*
 * Drives the daily sign-in for the tests: it launches the game, sets the date, opens the panel,
 * takes the reward and reads back what the row shows. launch() comes first, and show() must have
 * run before panel(), cell() and the readers built on them, as these look the nodes up anew and
 * expect to find them. All state lies in the MapFixture, whose clock decides the day and whose
 * store outlives a relaunch.
 */
#include "sign_fixture.h"

#include <algorithm>

#include "engine/core/node.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/panels/sign_item.h"
#include "game/panels/sign_panel.h"
#include "game/ui/ui_manager.h"

namespace game_testing {

engine::DateTime SignFixture::day(int n, int hour, int minute, int second) {
    // addDays carries over the end of a month: day(30) is the first of July.
    return engine::DateTime::fromParts(2026, 6, 1, hour, minute, second).addDays(n);
}

void SignFixture::launch(Define::Language language) {
    GameHost::SetLanguageOverride(language);
    m.start();
    GameHost::SetLanguageOverride(std::nullopt);
    m.frames(15);
    PlayerSystem::Coins = 100;
    // The purse is set in memory and in the store, so both start at 100.
    PlayerSystem::SetCoins(100);
    m.bridge.clear();
}

void SignFixture::relaunch(engine::DateTime when) {
    Define::Language language = PlayerSystem::Language;
    m.stop();
    // The clock moves while the game is stopped, so the new launch already sees the new date.
    m.clock.set(when);
    GameHost::SetLanguageOverride(language);
    m.start();
    GameHost::SetLanguageOverride(std::nullopt);
    m.frames(15);
    m.bridge.clear();
}

void SignFixture::forget() {
    for (const char* key : {"SignDays", "CompleteFirstSevenDaysSign", "LastSignTime"})
        m.store->remove(key);
}

SignPanel& SignFixture::show() {
    return show({false});
}

SignPanel& SignFixture::show(std::vector<std::any> args) {
    UIManager::ShowPanel<SignPanel>(std::move(args));
    m.frames(1);
    return panel();
}

bool SignFixture::take() {
    SignPanel& p = panel();
    engine::Node* get = m.find("Canvas/SignPanel/GetButton");
    engine::Node* single = m.find("Canvas/SignPanel/SingleGetButton");
    // At most one handler is called, picked by the button that is visible, so a test cannot take a
    // reward the panel does not offer.
    if (get && get->activeInHierarchy()) {
        p.OnGetClick();
    } else if (single && single->activeInHierarchy()) {
        p.OnSingleGetClick();
    } else {
        return false;
    }
    m.frames(1);
    return true;
}

bool SignFixture::open(const std::string& name) const {
    engine::Node* n = m.find("Canvas/" + name);
    return n && n->activeInHierarchy();
}

SignPanel& SignFixture::panel() const {
    return *m.find("Canvas/SignPanel")->get<SignPanel>();
}

SignItem& SignFixture::cell(int index) const {
    // The day nodes are named from 1, so index 0 is "Days/1" and index 6 is "Days/7".
    return *m.find("Canvas/SignPanel/Days/" + std::to_string(index + 1))->get<SignItem>();
}

int SignFixture::todayId() const {
    return panel().nowSign ? panel().nowSign->ID : 0;
}

int SignFixture::highlighted() const {
    int found = -1;
    for (int i = 0; i < SignPanel::DayCount; ++i) {
        engine::Node* today = cell(i).today;
        if (today && today->activeSelf()) {
            if (found >= 0) return -2;  // more than one
            found = i;
        }
    }
    return found;
}

std::vector<int> SignFixture::ticked() const {
    std::vector<int> out;
    for (int i = 0; i < SignPanel::DayCount; ++i) {
        if (cell(i).received && cell(i).received->activeSelf()) out.push_back(i);
    }
    return out;
}

size_t SignFixture::sent(const std::string& event) const {
    auto all = analytics();
    return static_cast<size_t>(std::count(all.begin(), all.end(), event));
}

}  // namespace game_testing
