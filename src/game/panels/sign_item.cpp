/*
 * Fills one day cell with its reward picture, captions and received mark. OnAwake finds the parts
 * and remembers where the picture stands. SetContent can be run again with a different reward,
 * because each reward kind it handles sets picture, size and position together. The highlight is
 * switched separately, through SetToday.
 */
#include "game/panels/sign_item.h"

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/services/global.h"

namespace {

// Multiplies the current size, so calls add up: at a factor of one third, 300 becomes 100 and then
// about 33. For that reason it runs only after SetSprite has succeeded.
void ScaleSize(engine::ui::Image* image, float factor) {
    if (auto* layout = image->node().get<engine::ui::RectLayout>())
        layout->setSizeDelta(layout->sizeDelta() * factor);
}

}  // namespace

void SignItem::OnAwake() {
    title = result_ui::TextAt(*t, "Title");
    text = result_ui::TextAt(*t, "Text");
    if (engine::Node* n = t->find("Icon")) {
        icon = n->get<engine::ui::Image>();
        // Read here, before SetContent moves the picture for an item.
        iconHome = n->localPosition();
    }
    received = t->find("Received");
    today = t->find("Today");
}

void SignItem::SetContent(const ServerBase::Config::Sign& sign, int signDays, int index) {
    if (icon) {
        switch (sign.rewardType) {
            case Define::RewardType::Item: {
                // For an item, rewardValue is a key into Conf::Item and not an amount; an unknown
                // key leaves the picture, its size and its place alone.
                auto it = ServerBase::Config::Conf::Item.find(sign.rewardValue);
                if (it != ServerBase::Config::Conf::Item.end() &&
                    Global::SetSprite(icon, "StoreItem", it->second.showIcon, true)) {
                    ScaleSize(icon, 1.0f / kItemShrink);
                    icon->node().setLocalPosition({0, 25, 0});
                }
                break;
            }
            case Define::RewardType::Hint:
                if (Global::SetSprite(icon, "Common", "Hint", true)) {
                    ScaleSize(icon, kHintScale);
                    icon->node().setLocalPosition(iconHome);
                }
                break;
            case Define::RewardType::Coin:
                if (Global::SetSprite(icon, "Common", "Coins", true)) {
                    ScaleSize(icon, kCoinScale);
                    icon->node().setLocalPosition(iconHome);
                }
                break;
            default:
                break;
        }
    }
    if (PlayerSystem::Language != Define::Language::None) {
        bool english = PlayerSystem::Language == Define::Language::English;
        int size = english ? 24 : 26;
        if (title) {
            title->setText(english ? sign.dayTextEnglish : sign.dayText);
            title->setFontSize(size);
        }
        if (text) {
            text->setText(english ? sign.textShowEnglish : sign.textShow);
            text->setFontSize(size);
        }
    }
    // With three days signed, cells 0, 1 and 2 are marked and cell 3 is not.
    if (received) received->setActive(index < signDays);
}

void SignItem::SetToday(bool isToday) {
    if (today) today->setActive(isToday);
}
