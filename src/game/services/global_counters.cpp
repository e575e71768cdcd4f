// Coin and energy counters and the pop-in of Global.
#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/services/global.h"

namespace tw = engine::tween;

std::string Global::GetCoinText() {
    const int coins = PlayerSystem::Coins;
    // Integer division drops the rest, so the short form never overstates a balance: 99999 is
    // written in full, while 129999 becomes "129K" or "12" with the Chinese sign for ten thousand.
    switch (PlayerSystem::Language) {
        case Define::Language::English:
            return coins < 100000 ? std::to_string(coins) : std::to_string(coins / 1000) + "K";
        case Define::Language::Chinese:
            return coins < 100000 ? std::to_string(coins)
                                  : std::to_string(coins / 10000) + "\u4e07";
        case Define::Language::None:
            break;
    }
    return "";
}

void Global::RunningCoinEffect(engine::ui::Text* text) {
    // Reads the balance at the moment of the call, so each landing coin in DoLocalPath writes the
    // current total rather than counting up.
    if (text) text->setText(std::to_string(PlayerSystem::Coins));
}

namespace {
std::string energyText(float energy) {
    // Rounded down, so a point appears only once the running value reaches it: 4.9 still shows 4.
    return std::to_string(static_cast<long long>(std::floor(energy))) + "/" +
           GlobalParams::Text(GlobalParamId::MaxEnergy);
}
}  // namespace

tw::TweenHandle Global::RunningEnergyEffect(engine::ui::Text* text, float startEnergy,
                                            float endEnergy, float runningTime,
                                            std::function<void()> action) {
    auto* tweens = world().findSystem<tw::TweenSystem>();
    if (!tweens || !text) {
        // Nothing to animate with (a run without the tween system): show the end at once.
        if (text) text->setText(energyText(endEnergy));
        // The callback runs on this path too, before the function returns, so a caller waiting for
        // the end is not left hanging.
        if (action) action();
        return {};
    }
    // A new count wins over anything still running, as the menus expect.
    tweens->killAll(false);
    // Held weakly because the label can be destroyed while the count runs; each step looks it up
    // again and does nothing if it is gone.
    engine::NodeRef label = text->node().ref();
    auto show = [label](float value) {
        if (engine::Node* n = label.get()) {
            if (auto* t = n->get<engine::ui::Text>()) t->setText(energyText(value));
        }
    };
    return tweens->play(tw::value(startEnergy, endEnergy, runningTime, show,
                                  {.onComplete =
                                       [show, endEnergy, action = std::move(action)] {
                                           // Writes the exact end value before the callback, so
                                           // the callback finds the final text in place.
                                           show(endEnergy);
                                           if (action) action();
                                       },
                                   .link = &text->node()}));
}

tw::TweenHandle Global::DOScale(engine::Node& node) {
    engine::Vec3 scale = node.localScale();
    // Hidden at once, before the first tween step; z keeps its value.
    node.setLocalScale({0, 0, scale.z});
    auto* tweens = node.world().findSystem<tw::TweenSystem>();
    if (!tweens) {
        node.setLocalScale({1, 1, scale.z});
        return {};
    }
    // The first step goes from 0 to 0 and serves as the 2 second delay. Growing to 1.2 takes 0.8
    // and settling at 1 takes 0.5, 3.3 seconds in all. The end size is 1 whatever x and y scale
    // the node had before.
    return tweens->play(tw::Sequence()
                            .append(tw::scale(node, 0.0f, 2.0))
                            .append(tw::scale(node, 1.2f, 0.8))
                            .append(tw::scale(node, 1.0f, 0.5)));
}
