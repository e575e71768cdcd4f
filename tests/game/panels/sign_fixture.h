#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "game/config/define.h"
#include "map_fixture.h"

class SignPanel;
class SignItem;
namespace ServerBase::Config {
class Sign;
}

namespace game_testing {

// The daily sign-in over the main menu, on a clock the test moves from day to day.
class SignFixture {
  public:
    // Nine in the morning of the first day; `day(n)` is n days later.
    static engine::DateTime day(int n, int hour = 9, int minute = 0, int second = 0);

    // A launch on the clock's day, with the purse and the language set.
    void launch(Define::Language language = Define::Language::English);
    // The game closed and launched again at `when`; the store is kept.
    void relaunch(engine::DateTime when);

    // A player who never signed in, on the store as it is otherwise.
    void forget();

    // The panel as the main menu opens it (`{false}`), or with `args`.
    SignPanel& show();
    SignPanel& show(std::vector<std::any> args);
    // Today's reward by the button its type shows (get for an item, single otherwise);
    // false when no button offers it.
    bool take();
    bool open(const std::string& panel) const;

    SignPanel& panel() const;
    SignItem& cell(int index) const;
    // The ID of the record the row offers today (or showed taken), 0 for none.
    int todayId() const;
    // Index of the highlighted cell, -1 for none.
    int highlighted() const;
    // Indices of the ticked cells.
    std::vector<int> ticked() const;
    std::vector<std::string> analytics() const { return m.bridge.textsOf("setAnalytics"); }
    size_t sent(const std::string& event) const;

    MapFixture m;
};

}  // namespace game_testing
