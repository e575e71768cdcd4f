/*
 * Binds behaviour types to the text keys by which data can ask for them, all in the one registry
 * the caller passes in. A single function does the work in one pass: two groups are handed to
 * registration functions of their own, then the panels, pools and widgets are added here line by
 * line. The function keeps no state, so the registry must outlive the call wherever its entries
 * are still needed.
 */
#include "game/game_setup.h"

#include "engine/core/component_registry.h"
#include "engine/engine_components.h"
#include "game/level/level_components.h"
#include "game/panels/dial_panel.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/get_panel.h"
#include "game/panels/level_item.h"
#include "game/panels/level_selection_panel.h"
#include "game/panels/levels_scroll_rect_helper.h"
#include "game/panels/main_panel.h"
#include "game/panels/sandbox_dialog_panel.h"
#include "game/panels/section_item.h"
#include "game/panels/section_mask.h"
#include "game/panels/section_selection_scroll_rect_helper.h"
#include "game/panels/setup_panel.h"
#include "game/panels/sign_item.h"
#include "game/panels/sign_panel.h"
#include "game/panels/store_item.h"
#include "game/panels/store_panel.h"
#include "game/pool/boom_effect.h"
#include "game/pool/boom_effect_factory.h"
#include "game/pool/level_item_factory.h"
#include "game/pool/stage/stage_auto_restore_object_pool.h"
#include "game/pool/stage/time_base_checker.h"
#include "game/ui/button_effect.h"
#include "game/ui/data_grid.h"
#include "game/ui/link_button.h"
#include "game/ui/text_spacing.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widget_click_handler.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry) {
    // These two calls cover the engine's and the level's behaviours, so the list below holds just
    // the types added directly, each needing its header included above.
    engine::registerEngineComponents(registry);
    registerLevelComponents(registry);
    // Each key is a plain string that the compiler doesn't check against the type. Renaming a
    // class here leaves its key unchanged, while changing a key breaks the data that uses it.
    registry.add<UIManager>("UIManager");
    registry.add<MainPanel>("MainPanel");
    registry.add<SandboxDialogOpener>("SandboxDialogOpener");
    registry.add<GetCoinPanel>("GetCoinPanel");
    registry.add<GetPanel>("GetPanel");
    registry.add<SetupPanel>("SetupPanel");
    registry.add<StorePanel>("StorePanel");
    registry.add<StoreItem>("StoreItem");
    registry.add<SignPanel>("SignPanel");
    registry.add<SignItem>("SignItem");
    registry.add<DialPanel>("DialPanel");
    // The key leaves out the namespaces, so data uses the short name.
    registry.add<Com::ObjectPool::Pool::Stage::StageAutoRestoreObjectPool>(
        "StageAutoRestoreObjectPool");
    registry.add<Com::ObjectPool::Pool::Stage::TimeBaseChecker>("TimeBaseChecker");
    registry.add<BoomEffect>("BoomEffect");
    registry.add<BoomEffectFactory>("BoomEffectFactory");
    registry.add<LevelItem>("LevelItem");
    registry.add<LevelSelectionPanel>("LevelSelectionPanel");
    registry.add<SectionItem>("SectionItem");
    registry.add<SectionMask>("SectionMask");
    registry.add<SectionSelectionScrollRectHelper>("SectionSelectionScrollRectHelper");
    registry.add<LevelsScrollRectHelper>("LevelsScrollRectHelper");
    registry.add<LevelItemFactory>("LevelItemFactory");
    registry.add<ButtonEffect>("ButtonEffect");
    registry.add<DataGrid>("DataGrid");
    registry.add<WidgetClickHandler>("WidgetClickHandler");
    registry.add<TextSpacing>("TextSpacing");
    registry.add<LinkButton>("LinkButton");
}

}  // namespace game
