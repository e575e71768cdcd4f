#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/panels/dial_panel.h"
#include "game/ui/ui_manager.h"
#include "map_fixture.h"
#include "text_fit.h"

namespace dial_testing {

// The lucky dial over the main menu, the way the menu's button opens it, with the dial
// table put back as shipped afterwards (tests change weights and chains).
struct DialTest : ::testing::Test {
    game_testing::MapFixture m;
    std::map<int, ServerBase::Config::Dial> shipped;

    void SetUp() override {
        m.start();
        m.frames(15);
        shipped = ServerBase::Config::Conf::Dial;
        PlayerSystem::Language = Define::Language::English;
        m.bridge.clear();
    }
    void TearDown() override { ServerBase::Config::Conf::Dial = shipped; }

    // The weights of the wheel's eight prizes, in sector order.
    void weights(const std::vector<int>& w) {
        size_t i = 0;
        for (auto& [id, d] : ServerBase::Config::Conf::Dial) {
            if (d.dialType == Define::DialType::Pencil && i < w.size()) d.weight = w[i++];
        }
    }
    DialPanel& open(bool showSetup = false) {
        DialPanel* panel = UIManager::ShowPanel<DialPanel>({showSetup});
        EXPECT_NE(panel, nullptr);
        m.frames(30);  // past the opening animation
        return *panel;
    }
    bool isOpen(const char* name) const {
        engine::Node* n = m.find(std::string("Canvas/") + name);
        return n && n->activeInHierarchy();
    }
    // Frames until the wheel rests again (at most `limit`), with the wheel's angle after
    // each one.
    std::vector<float> spinToRest(DialPanel& dial, int limit = 2000) {
        std::vector<float> angles;
        for (int i = 0; i < limit; ++i) {
            m.frames(1);
            angles.push_back(dial.dial->localRotation());
            if (dial.CurrentDialState() == Define::DialState::None) break;
        }
        return angles;
    }
    std::vector<std::string> analytics() const { return m.bridge.textsOf("setAnalytics"); }
    size_t sent(const std::string& event) const {
        size_t n = 0;
        for (const auto& e : analytics()) n += e == event;
        return n;
    }
};

// Where the wheel's angle puts sector `i` relative to the pointer, in degrees (−180..180).
inline float OffPointer(float wheelDegrees, int sector) {
    float at = std::fmod(wheelDegrees + 360.0f - 45.0f * static_cast<float>(sector), 360.0f);
    if (at < 0) at += 360;
    return at > 180 ? at - 360 : at;
}

}  // namespace dial_testing
