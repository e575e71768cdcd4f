#pragma once

#include "game/config/define.h"
#include "game/config/records.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::render {
class SpriteAtlas;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// One entry of the store: a pencil (or decoration) card that previews, buys or puts the
// item in use. The panel fills it; the entry raises EventRefreshStore and the panel
// lays the grid out again, so every entry shows the new state together.
class StoreItem : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "StoreItem";
    static constexpr const char* TemplatePath = "Prefabs/StoreItem";

    // `id` 0 shows the entry's own state; another ID previews that item (only the frame
    // and the select marker follow the preview). `spriteAtlas` is the store's atlas, for
    // the frames and the video mark; nullptr keeps the pictures the template has.
    void SetContent(const ServerBase::Config::Item& item, int itemType, int id,
                    const engine::render::SpriteAtlas* spriteAtlas);
    void OnStoreClick();
    void OnGetClick();

    engine::Node* select = nullptr;
    engine::ui::Image* frame = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* inUse = nullptr;
    engine::Node* have = nullptr;
    engine::ui::Text* haveText = nullptr;
    engine::ui::Button* getButton = nullptr;
    engine::ui::Image* getButtonImage = nullptr;
    engine::ui::Text* getText = nullptr;
    engine::ui::Text* addInk = nullptr;
    Define::BuyType buyType = Define::BuyType::ToBuy;
    ServerBase::Config::Item item;
    int itemType = 0;

  protected:
    void OnAwake() override;

  private:
    // Children are looked up once; an entry filled before its first frame looks them up
    // on the spot.
    void Bind();
    void SetFrame(const engine::render::SpriteAtlas* atlas, bool selected);
    void ShowGetButton(bool shown);
    // The ID in use for this entry's kind; 0 for a kind the store does not know.
    int UseId() const;
    void SetUseId(int id) const;

    bool bound = false;
    // The layout's size of the in-use label: the sign-in note sets its own.
    int inUseFontSize = 0;
};
