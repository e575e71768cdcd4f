/*
 * Fills one store card and answers its taps. SetContent copies the item, checks the owned count
 * and the ID in use held by PlayerSystem, and in its id 0 form sets buyType, which both click
 * handlers later read to decide what a tap means. The handlers don't redraw the card themselves:
 * they call OnRefreshStore, with 0 for the real state or an item's ID for a preview. A purchase
 * therefore has to finish its changes to coins, ownership and use before that call.
 */
#include "game/panels/store_item.h"

#include <string>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/panels/tip_panel.h"
#include "game/services/global.h"
#include "game/services/sdk_manager.h"
#include "game/ui/ui_manager.h"

using Define::BuyType;

namespace {

constexpr const char* kInUseColor = "#5b9700";
constexpr const char* kSignColor = "#b76610";
constexpr int kPriceFontSize = 28;
constexpr int kSignFontSize = 24;

// Labels are written only when this holds. In another language a label keeps the text it has,
// because LanguageText would fall back to Chinese.
bool KnownLanguage() {
    return PlayerSystem::Language == Define::Language::Chinese ||
           PlayerSystem::Language == Define::Language::English;
}

std::string LanguageText(int id) {
    auto it = ServerBase::Config::Conf::Language.find(id);
    if (it == ServerBase::Config::Conf::Language.end()) return {};
    return PlayerSystem::Language == Define::Language::English ? it->second.English
                                                               : it->second.Chinese;
}

void SetActive(engine::Node* node, bool on) {
    if (node) node->setActive(on);
}

// Serves components, while a plain Node pointer picks the overload above. It switches the
// component's whole node, so hiding a label or an image hides its children too.
template <typename C>
void SetActive(C* component, bool on) {
    if (component) component->node().setActive(on);
}

// A colour string that can't be parsed leaves the text in its present colour.
void Paint(engine::ui::Text* text, const char* hex) {
    if (!text) return;
    if (auto color = engine::Color::fromHex(hex)) text->setColor(*color);
}

}  // namespace

void StoreItem::OnAwake() {
    Bind();
}

void StoreItem::Bind() {
    // OnAwake and SetContent both come here, whichever runs first. Without the flag the click
    // handlers would be added twice, and one tap would run them twice.
    if (bound) return;
    bound = true;
    engine::Node& root = node();
    select = root.find("Select");
    frame = root.get<engine::ui::Image>();
    icon = root.findComponent<engine::ui::Image>("Icon");
    inUse = root.findComponent<engine::ui::Text>("InUse");
    // Remembered before SetContent can change it: the sign-in note sets size 24, and a card reused
    // for the item in use needs the layout's size back.
    if (inUse) inUseFontSize = inUse->fontSize();
    have = root.find("Have");
    haveText = root.findComponent<engine::ui::Text>("Have/Text");
    getButton = root.findComponent<engine::ui::Button>("GetButton");
    getButtonImage = root.findComponent<engine::ui::Image>("GetButton");
    getText = root.findComponent<engine::ui::Text>("GetButton/Text");
    addInk = root.findComponent<engine::ui::Text>("AddInk");
    if (getButton) getButton->onClick().add([this] { OnGetClick(); });
    if (auto* store = root.findComponent<engine::ui::Button>("StoreButton"))
        store->onClick().add([this] { OnStoreClick(); });
}

int StoreItem::UseId() const {
    if (itemType == Define::ItemType::Pencil) return PlayerSystem::GetPencilUseId();
    if (itemType == Define::ItemType::Decoration) return PlayerSystem::GetDecorationUseId();
    return 0;
}

void StoreItem::SetUseId(int id) const {
    if (itemType == Define::ItemType::Pencil) PlayerSystem::SetPencilUseId(id);
    if (itemType == Define::ItemType::Decoration) PlayerSystem::SetDecorationUseId(id);
}

void StoreItem::SetFrame(const engine::render::SpriteAtlas* atlas, bool selected) {
    if (frame && atlas) {
        Global::SetSprite(frame, *atlas, selected ? "SelectedFrame" : "UnselectedFrame", false);
    }
}

void StoreItem::ShowGetButton(bool shown) {
    if (getButton) getButton->node().setActive(shown);
}

void StoreItem::SetContent(const ServerBase::Config::Item& shown, int kind, int id,
                           const engine::render::SpriteAtlas* spriteAtlas) {
    Bind();
    item = shown;
    itemType = kind;
    // Only a count of exactly 1 is ownership, the same test OnGetClick makes before it takes a
    // payment.
    bool owned = PlayerSystem::GetItem(item.ID) == 1;
    bool english = PlayerSystem::Language == Define::Language::English;

    if (id == 0) {
        // The panel reuses cards for other items, so the state parts are hidden first and each
        // branch turns on only its own.
        SetActive(select, false);
        SetActive(inUse, false);
        SetActive(have, false);
        ShowGetButton(false);
        if (owned && item.ID == UseId()) {
            buyType = BuyType::Using;
            SetFrame(spriteAtlas, true);
            SetActive(select, true);
            SetActive(inUse, true);
            Paint(inUse, kInUseColor);
            if (inUse && inUseFontSize > 0) inUse->setFontSize(inUseFontSize);
            if (inUse && KnownLanguage()) inUse->setText(LanguageText(10042));
        } else if (owned) {
            buyType = BuyType::Change;
            SetFrame(spriteAtlas, false);
            SetActive(have, true);
        } else {
            buyType = BuyType::ToBuy;
            SetFrame(spriteAtlas, false);
            if (item.getType == Define::ItemGetType::Buy) {
                ShowGetButton(true);
                Global::SetSprite(getButtonImage, "Common", "Button", false);
                SetActive(getText, true);
                if (getText) {
                    getText->setText(std::to_string(item.itemPrice));
                    getText->setFontSize(kPriceFontSize);
                }
            } else if (item.getType == Define::ItemGetType::Video) {
                if (getButtonImage && spriteAtlas)
                    Global::SetSprite(getButtonImage, *spriteAtlas, "VideoUnlock", false);
                SetActive(getText, false);
            } else if (item.getType == Define::ItemGetType::Sign) {
                SetActive(inUse, true);
                Paint(inUse, kSignColor);
                if (inUse) {
                    inUse->setFontSize(kSignFontSize);
                    if (KnownLanguage())
                        inUse->setText(english ? item.showEnglishText : item.showText);
                }
            }
        }
    } else {
        // A preview leaves buyType and the price button as the last call with id 0 set them, so a
        // previewed card can still be bought. With 103 previewed but not owned, its card gets the
        // selected frame without the marker, and the other cards lose both.
        SetFrame(spriteAtlas, item.ID == id);
        SetActive(select, owned && item.ID == id);
    }

    if (icon) {
        // The table writes "0" for an item without a picture. The node is then hidden, or a reused
        // card would go on showing the previous item's icon.
        bool hasIcon = item.showIcon != "0";
        icon->node().setActive(hasIcon);
        if (hasIcon) Global::SetSprite(icon, "StoreItem", item.showIcon, false);
    }
    SetActive(addInk, item.buff > 0);
    if (KnownLanguage()) {
        if (haveText) haveText->setText(LanguageText(10041));
        if (addInk) addInk->setText(LanguageText(10059) + "+" + std::to_string(item.buff) + "%");
    }
}

void StoreItem::OnStoreClick() {
    if (itemType != Define::ItemType::Pencil && itemType != Define::ItemType::Decoration) return;
    // A tap on a card that isn't owned only previews it; paying is left to the price button and
    // OnGetClick.
    if (buyType == BuyType::ToBuy) {
        PlayerSystem::OnRefreshStore(item.ID);
        return;
    }
    SDKManager::GetInstance()->VibrateOnce(PlayerSystem::VibrateTime);
    SetUseId(item.ID);
    PlayerSystem::OnRefreshStore(0);
}

void StoreItem::OnGetClick() {
    // The button is plain, so a second tap arrives at once: by then the first has made
    // the item owned, and owning it is what stops a second payment.
    if (buyType != BuyType::ToBuy || item.getType != Define::ItemGetType::Buy) return;
    if (itemType != Define::ItemType::Pencil && itemType != Define::ItemType::Decoration) return;
    if (PlayerSystem::GetItem(item.ID) == 1) return;
    // A negative price is taken as 0, so the subtraction below can't add coins. Holding exactly
    // the price is enough and leaves 0.
    int price = item.itemPrice > 0 ? item.itemPrice : 0;
    if (PlayerSystem::Coins < price) {
        UIManager::ShowPanel<TipPanel>({Define::TipType::LackCoins});
        return;
    }
    PlayerSystem::Coins -= price;
    PlayerSystem::SetCoins(PlayerSystem::Coins);
    PlayerSystem::SetItem(item.ID, 1);
    SetUseId(item.ID);
    PlayerSystem::OnRefreshStore(0);
    // Coins is already reduced here, so the old amount is rebuilt by adding the price: 500 coins
    // and a price of 200 send 500 and 300.
    PlayerSystem::OnRefreshCoin(static_cast<float>(PlayerSystem::Coins + price),
                                static_cast<float>(PlayerSystem::Coins));
    SDKManager* sdk = SDKManager::GetInstance();
    sdk->SetAnalytics("money_pay");
    // The event name ends in the ID less the base of its kind: pencil 103 gives "buypen3",
    // decoration 203 gives "buydecoration3".
    if (itemType == Define::ItemType::Pencil) {
        sdk->SetAnalytics("money_pay_buypen" + std::to_string(item.ID - 100));
    } else {
        sdk->SetAnalytics("money_pay_buydecoration" + std::to_string(item.ID - 200));
    }
}
