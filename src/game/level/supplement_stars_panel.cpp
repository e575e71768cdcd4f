/*
 * Offers the player all three stars in exchange for watching a reward video, and opens the
 * settlement panel whichever way it is answered. OnAwake finds the nodes and wires both buttons;
 * OnShow then draws the stars earned so far and sets the texts. The star count lives in
 * PlayerSystem::CurrentLevelStars, so the video's callback raises it there and passes nothing to
 * the next panel.
 */
#include "game/level/supplement_stars_panel.h"

#include <string>

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/level/settlement_panel.h"
#include "game/services/global.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/link_button.h"
#include "game/ui/ui_manager.h"

void SupplementStarsPanel::OnAwake() {
    content = result_ui::TextAt(*t, "Content");
    for (size_t i = 0; i < stars.size(); ++i) {
        if (engine::Node* n = t->find("Stars/Star" + std::to_string(i)))
            stars[i] = n->get<engine::ui::Image>();
    }
    confirm = result_ui::TextAt(*t, "ConfirmButton/Text");
    confirmOutline = result_ui::TextAt(*t, "ConfirmButton/TextOutline");
    skip = result_ui::TextAt(*t, "SkipButton");
    if (auto* button = result_ui::ButtonAt(*t, "ConfirmButton"))
        button->AddListener([this] { OnConfirmClick(); }, true);
    if (auto* button = result_ui::ButtonAt(*t, "SkipButton"))
        button->AddListener([this] { OnSkipClick(); }, true);
}

void SupplementStarsPanel::OnShow(const PanelArgs&) {
    for (size_t i = 0; i < stars.size(); ++i) {
        // Star i is lit when the count is above i: with 2 stars, indexes 0 and 1 show and index 2
        // is hidden.
        if (stars[i])
            stars[i]->node().setActive(PlayerSystem::CurrentLevelStars > static_cast<int>(i));
    }
    SetLanguage();
    if (engine::Node* n = t->find("SkipButton")) Global::DOScale(*n);
}

void SupplementStarsPanel::SetLanguage() {
    bool english = PlayerSystem::Language == Define::Language::English;
    result_ui::SetText(content, 10048, english ? 30 : 48);
    result_ui::SetText(confirm, 10014, english ? 40 : 48);
    result_ui::SetText(confirmOutline, 10014, english ? 40 : 48);
    result_ui::SetText(skip, 10049, 0);
    // The skip is quiet grey text: an underline tells a player it can be tapped. It is
    // made again for each language, as its width follows the text.
    LinkButton::RecreateOn(skip);
}

void SupplementStarsPanel::OnConfirmClick() {
    RewardVideo request;
    request.rewardName = "SupplementStars";
    request.rewardNum = 1;
    // Nothing is granted on the press itself; the stars wait for this callback.
    SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(),
                                                  [this] { OnWatchVideoFinished(); });
}

void SupplementStarsPanel::OnWatchVideoFinished() {
    // Raised before SettlementPanel is shown, so whatever that panel reads while opening already
    // sees 3.
    PlayerSystem::CurrentLevelStars = 3;
    UIManager::ClosePanel<SupplementStarsPanel>();
    UIManager::ShowPanel<SettlementPanel>();
    SDKManager::GetInstance()->SetAnalytics("n_video_threestar_level");
}

bool SupplementStarsPanel::OnBack() {
    engine::Node* button = t->find("SkipButton");
    // Back counts as a skip only when the button is active and at full width; at an x scale of 0.6
    // the key does nothing. It is reported as handled either way.
    if (button && button->activeInHierarchy() && button->localScale().x >= 1) OnSkipClick();
    return true;
}

void SupplementStarsPanel::OnSkipClick() {
    UIManager::ClosePanel<SupplementStarsPanel>();
    UIManager::ShowPanel<SettlementPanel>();
}
