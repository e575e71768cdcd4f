#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/pool/pool_interfaces.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace ServerBase::Config {
class Level;
class Section;
}  // namespace ServerBase::Config
class ButtonEffect;

// One level's entry on the level map: its plate by kind, its number, the stars earned and
// a lock while the level is out of reach. Entries come from a pool; the map sets Restore
// when it is done with them and the pool takes them back.
class LevelItem : public UIPanelBehaviour, public Com::ObjectPool::Pool::IAutoRestoreChecker {
  public:
    static constexpr const char* TypeName = "LevelItem";
    // Seconds after a tap at which the entries go back to the pool: the curtain has closed
    // by then and the map is about to be unloaded.
    static constexpr double RestoreDelay = 1.2;

    void Init(std::string name, engine::Node* parent, engine::Vec3 localPosition);
    void SetContent(const ServerBase::Config::Section& section,
                    const ServerBase::Config::Level& level);
    void OnLevelClick();
    void RestoreLevelItems();
    bool Restore() const override { return restore; }
    void SetRestore(bool value) { restore = value; }
    bool IsLocked() const;

    engine::ui::Image* image = nullptr;
    engine::ui::Text* hard = nullptr;
    ButtonEffect* levelButton = nullptr;
    engine::Node* lockGo = nullptr;
    engine::ui::Image* stars = nullptr;
    engine::ui::Text* level = nullptr;
    int levelId = 0;

  protected:
    void OnAwake() override;

  private:
    bool restore = false;
};
