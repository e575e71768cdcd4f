#pragma once

#include <optional>
#include <vector>

#include "engine/core/routine.h"
#include "engine/render/sprite_library.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class RectLayout;
class ScrollView;
class Text;
}  // namespace engine::ui
class StoreItem;

// The store: the pencils as a two-column grid of entries, the coin purse, and above the
// grid a coin offer for a rewarded video that rests for a while after each reward.
class StorePanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "StorePanel";
    // The grid's width and the height one row of two entries takes; the extra height
    // leaves room below the last row for the list's bounce.
    static constexpr float GridWidth = 600;
    static constexpr float RowHeight = 302;
    static constexpr float GridExtraHeight = 30;
    static constexpr float Elasticity = 0.1f;

    // Lays out the entries of `kind`, over two frames. `id` 0 shows each entry's state,
    // another ID previews that item. With `isRefreshItem` the grid is sized and scrolled
    // to the top; without, the list stays where the player left it.
    engine::Routine ShowItems(int kind, bool isRefreshItem, int id);

    void OnCloseClick();
    void OnCoinClick();
    void OnGetManyCoinClick();
    // The coin offer's video completion: the only place the offer pays.
    void OnWatchVideoFinished();
    void RefreshTime();
    void SetLanguage();

    void PlayerSystem_EventRefreshStore(int id);
    void PlayerSystem_EventRefreshCoin(float startCoin, float endCoin);
    void PlayerSystem_EventRefreshLanguage();

    engine::ui::RectLayout* scrollRectRectTransform = nullptr;
    engine::ui::ScrollView* scrollRect = nullptr;
    engine::Node* viewport = nullptr;
    engine::ui::RectLayout* grid = nullptr;
    engine::Node* getManyCoinMask = nullptr;
    engine::ui::Text* countdown = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* titleOutline = nullptr;
    engine::ui::Text* coin = nullptr;
    engine::ui::Text* getManyCoinText = nullptr;
    std::vector<StoreItem*> storeItems;
    std::optional<engine::render::SpriteAtlas> storeAtlas;
    int itemType = 1;
    bool isCountdown = false;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnUpdate() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;
    bool OnBack() override {
        OnCloseClick();
        return true;
    }
};
