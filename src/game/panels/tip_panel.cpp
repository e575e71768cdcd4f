/*
 * Asks the player a question, such as paying for a hint or watching a video, and carries out the
 * answer. TipDialog holds what both dialogs share: lookups, texts, the mask's fade and the video
 * request. In TipPanel, OnShow reads the kind from the arguments and blocks drawing, and
 * OnConfirmClick either acts at once or calls RequestVideo, whose end arrives in
 * OnWatchVideoFinished. The reward follows the kind stored at the request, not the one on screen.
 * A path that closes the dialog has to call UnblockDrawing, or lines could no longer be drawn.
 */
#include "game/panels/tip_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/tip1_panel.h"
#include "game/services/global.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

namespace tw = engine::tween;
using Define::TipType;

using result_ui::ButtonAt;
using result_ui::TextAt;

namespace {

// The language record's text in the player's language, with "{0}" filled in when a value
// is given. Empty for an unknown record, so a data slip shows as a blank, not as garbage.
std::string LanguageText(int id, const std::string& value) {
    auto it = ServerBase::Config::Conf::Language.find(id);
    if (it == ServerBase::Config::Conf::Language.end()) return {};
    std::string text = PlayerSystem::Language == Define::Language::English ? it->second.English
                                                                           : it->second.Chinese;
    if (!value.empty()) {
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at)) {
            text.replace(at, 3, value);
            // Goes on after the inserted value, so a value that itself contains "{0}" can't make
            // the loop run forever.
            at += value.size();
        }
    }
    return text;
}

void Write(engine::ui::Text* text, const std::string& value, int fontSize) {
    if (!text) return;
    text->setText(value);
    text->setFontSize(fontSize);
}

void Place(engine::ui::Text* text, float x, float y) {
    if (text) text->node().setLocalPosition({x, y, 0});
}

}  // namespace

// --- what both dialogs share ---------------------------------------------------------

void TipDialog::OnAwake() {
    title = TextAt(*t, "Title");
    titleOutline = TextAt(*t, "TitleOutline");
    content = TextAt(*t, "Content");
    if (engine::Node* n = t->find("Mask")) mask = n->get<engine::ui::Image>();
    coinGo = t->find("Coin");
    coin = TextAt(*t, "Coin/Text");
    confirmButton = ButtonAt(*t, "ConfirmButton");
    confirmText = TextAt(*t, "ConfirmButton/Text");
    confirmTextOutline = TextAt(*t, "ConfirmButton/TextOutline");
    confirmVideo = t->find("ConfirmButton/Image");
    closeButton = ButtonAt(*t, "CloseButton");
    // The handlers are virtual, so these two listeners also serve the derived dialogs, and a
    // derived OnAwake need not add its own.
    if (confirmButton) confirmButton->AddListener([this] { OnConfirmClick(); }, true);
    if (closeButton) closeButton->AddListener([this] { OnCloseClick(); }, true);
}

void TipDialog::OnRegEvent() {
    PlayerSystem::EventRefreshCoin.Add(this, &TipDialog::PlayerSystem_EventRefreshCoin);
}

void TipDialog::OnUnregEvent() {
    PlayerSystem::EventRefreshCoin.Remove(this, &TipDialog::PlayerSystem_EventRefreshCoin);
}

void TipDialog::PlayerSystem_EventRefreshCoin(float, float) {
    if (coin) Global::GetInstance()->RunningCoinEffect(coin);
}

TipType TipDialog::KindOf(const PanelArgs& args) {
    if (args.empty()) return TipType::None;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a kind passed as a plain int ends up as None.
    const auto* kind = std::any_cast<TipType>(&args.front());
    return kind ? *kind : TipType::None;
}

void TipDialog::FadeInMask() {
    if (!mask) return;
    // A fade left from an earlier showing would go on writing the same colour against the new one.
    maskTween_.kill();
    mask->setColor({0, 0, 0, MaskStartAlpha});
    auto* tweens = world().findSystem<tw::TweenSystem>();
    if (!tweens) {  // a world without tweens jumps to the end
        mask->setColor({0, 0, 0, MaskAlpha});
        return;
    }
    engine::ui::Image* image = mask;
    maskTween_ = tweens->play(tw::color([image] { return image->color(); },
                                        [image](engine::Color c) { image->setColor(c); },
                                        {0, 0, 0, MaskAlpha}, MaskSeconds, {.link = &node()}));
}

// The text moves to make room when the coin or energy display is on, and returns to the centre
// otherwise, since a dialog may be shown again for another kind.
void TipDialog::PlaceContent(bool belowDisplay) {
    if (content) content->node().setLocalPosition({0, belowDisplay ? ContentBelowDisplay : 0, 0});
}

void TipDialog::Ask(const Question& question) {
    // Set before the language check, so the video mark is right even where the texts are left
    // alone.
    if (confirmVideo) confirmVideo->setActive(question.video);
    bool english = PlayerSystem::Language == Define::Language::English;
    if (!english && PlayerSystem::Language != Define::Language::Chinese) return;
    int titleSize = english ? 36 : 48;
    int contentSize = english ? 28 : 38;
    int confirmSize = english ? 38 : 48;
    std::string heading = LanguageText(question.title, {});
    Write(title, heading, titleSize);
    Write(titleOutline, heading, titleSize);
    Write(content, LanguageText(question.content, question.contentValue), contentSize);
    std::string label = LanguageText(question.confirm, {});
    Write(confirmText, label, confirmSize);
    Write(confirmTextOutline, label, confirmSize);
    // The label moves aside for the video mark and is centred without it. The outline copy is
    // offset by the same amount on both axes, so it has to be placed from the same x.
    float x = question.video ? LabelWithVideoX : 0;
    Place(confirmText, x, LabelY);
    Place(confirmTextOutline, x - OutlineOffset, LabelY - OutlineOffset);
}

void TipDialog::RequestVideo(const char* rewardName, int rewardNum) {
    RewardVideo request;
    request.rewardName = rewardName;
    request.rewardNum = rewardNum;
    // The kind is kept apart from tipType because the dialog may be shown for another question
    // while the advert runs. The video must still pay for what it was asked for.
    videoFor_ = tipType;
    // Held as a reference that can be tested later: a captured "this" would dangle if the node
    // were destroyed during the advert.
    engine::NodeRef self = node().ref();
    SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(), [self] {
        // The advert may end after the scene, and the dialog with it, has gone.
        if (engine::Node* n = self.get()) {
            if (auto* dialog = n->get<TipDialog>()) dialog->OnWatchVideoFinished();
        }
    });
}

// Reading the kind also clears it, so a second reported end for the same request gets an empty
// result and pays nothing.
std::optional<TipType> TipDialog::TakeWatchedVideo() {
    std::optional<TipType> kind = videoFor_;
    videoFor_.reset();
    return kind;
}

// Guards the buttons against a tap that arrives after the dialog was closed or hidden, which could
// otherwise pay or act a second time.
bool TipDialog::IsOpen() const {
    return !node().isDestroyed() && node().activeInHierarchy();
}

// Drawing comes back only when no other dialog is open among the siblings. If the coins offer
// closes above a hint question, that question is still active and the block stays; closing the
// question then lifts it.
void TipDialog::UnblockDrawing() {
    if (engine::Node* parent = node().parent()) {
        for (engine::Node* other : parent->children()) {
            // This dialog is skipped because it may still count as active just after its own
            // closing call.
            if (other == &node() || other->isDestroyed() || !other->activeInHierarchy()) continue;
            if (other->get<TipDialog>()) return;
        }
    }
    PlayerSystem::CanDrawLine = true;
}

// --- the tip dialog ------------------------------------------------------------------

void TipPanel::OnAwake() {
    // The base lookups and listeners come first; only the energy display belongs to this dialog
    // alone.
    TipDialog::OnAwake();
    energyGo = t->find("Energy");
    energy = TextAt(*t, "Energy/Text");
}

void TipPanel::OnShow(const PanelArgs& args) {
    FadeInMask();
    tipType = KindOf(args);
    bool coins = tipType == TipType::SpendCoins || tipType == TipType::LackCoins;
    if (coinGo) coinGo->setActive(coins);
    if (energyGo) energyGo->setActive(tipType == TipType::LackEnergy);
    PlaceContent(coins || tipType == TipType::LackEnergy);
    // Only these two kinds carry a section, as an int in second place. If it is missing or of
    // another type, sectionId keeps its value.
    if ((tipType == TipType::StarNotEnough || tipType == TipType::UnlockSection) &&
        args.size() > 1) {
        if (const auto* section = std::any_cast<int>(&args[1])) sectionId = *section;
    }
    if (coin && coins) coin->setText(Global::GetCoinText());
    if (energy && tipType == TipType::LackEnergy) energy->setText(Global::GetEnergyText());

    // Each Ask names the language records for title, content and confirm label, and whether the
    // video mark is shown. The last value fills "{0}" in the content and is empty where there is
    // nothing to fill.
    switch (tipType) {
        case TipType::SpendCoins:
            Ask({10023, 10026, 10014, false, {}});
            break;
        case TipType::StarNotEnough:
            Ask({10023, 10027, 10025, true, {}});
            break;
        case TipType::FreeHintTimes:
            Ask({10023, 10028, 10014, false, {}});
            break;
        case TipType::WatchVideo:
            Ask({10023, 10029, 10014, true, {}});
            SDKManager::GetInstance()->SetAnalytics("n_normal_hint");
            break;
        case TipType::ComingSoon:
            Ask({10023, 10051, 10014, false, {}});
            break;
        case TipType::DoubleInk:
            Ask({10057, 10058, 10014, true, {}});
            break;
        case TipType::UnlockSection:
            Ask({10023, 10064, 10025, true, {}});
            break;
        case TipType::LackCoins:
            Ask({10023, 10031, 10014, true, GlobalParams::Text(GlobalParamId::VideoCoins)});
            break;
        case TipType::LackEnergy:
            Ask({10023, 10055, 10014, true, GlobalParams::Text(GlobalParamId::VideoEnergy)});
            break;
        case TipType::None:
            break;
    }
    // Blocks line drawing under the dialog; UnblockDrawing is the counterpart on the closing
    // paths.
    PlayerSystem::CanDrawLine = false;
}

void TipPanel::OnConfirmClick() {
    if (!IsOpen()) return;
    switch (tipType) {
        case TipType::SpendCoins:
            PayHint();
            break;
        case TipType::StarNotEnough:
        case TipType::UnlockSection:
            // Copied for the same reason as the kind: sectionId follows the latest showing, while
            // the video has to unlock the section it was requested for.
            videoSection_ = sectionId;
            RequestVideo("UnlockSection", 1);
            break;
        case TipType::FreeHintTimes:
            UseFreeHint();
            break;
        case TipType::WatchVideo:
            RequestVideo("Hint", 1);
            break;
        case TipType::ComingSoon:
            // There is nothing to grant, so confirming is the same as dismissing.
            UIManager::ClosePanel<TipPanel>();
            UnblockDrawing();
            break;
        case TipType::DoubleInk:
            RequestVideo("DoubleInk", 1);
            SDKManager::GetInstance()->SetAnalytics("n_hard_time");
            SDKManager::GetInstance()->SetAnalytics("n_normal_water");
            break;
        case TipType::LackCoins:
            RequestVideo("Coin", GlobalParams::Int(GlobalParamId::VideoCoins));
            break;
        case TipType::LackEnergy:
            RequestVideo("Energy", GlobalParams::Int(GlobalParamId::MaxEnergy));
            break;
        case TipType::None:
            break;
    }
}

void TipPanel::PayHint() {
    // A price below 0 in the table must not turn paying into earning.
    int price = std::max(0, GlobalParams::Int(GlobalParamId::HintCost));
    if (PlayerSystem::Coins < price) {
        // This question stays beneath; the coins offer is answered first.
        UIManager::ShowPanel<Tip1Panel>({TipType::LackCoins});
        return;
    }
    PlayerSystem::Coins -= price;
    PlayerSystem::SetCoins(PlayerSystem::Coins);
    // The old amount is rebuilt from the reduced one: with 300 coins and a cost of 100 the event
    // gets 300 and 200.
    PlayerSystem::OnRefreshCoin(static_cast<float>(PlayerSystem::Coins + price),
                                static_cast<float>(PlayerSystem::Coins));
    // The hint button goes off before the hint is shown, so the same hint can't be asked for and
    // paid again meanwhile.
    PlayerSystem::OnSetHintButtonEnabled(false);
    UIManager::ClosePanel<TipPanel>();
    UnblockDrawing();
    PlayerSystem::OnShowHint(true);
    // The next hint without free ones is offered for a video.
    PlayerSystem::IsWatchVedio = true;
    SDKManager::GetInstance()->SetAnalytics("money_pay");
    SDKManager::GetInstance()->SetAnalytics("money_pay_hint");
}

void TipPanel::UseFreeHint() {
    // The count may have been spent elsewhere while the question was open.
    if (PlayerSystem::FreeHintTimes <= 0) return;
    PlayerSystem::FreeHintTimes -= 1;
    PlayerSystem::SetFreeHintTimes(PlayerSystem::FreeHintTimes);
    PlayerSystem::OnRefreshFreeHintTimes();
    PlayerSystem::OnSetHintButtonEnabled(false);
    UIManager::ClosePanel<TipPanel>();
    UnblockDrawing();
    PlayerSystem::OnShowHint(true);
}

void TipPanel::OnWatchVideoFinished() {
    // IsOpen isn't asked here: a watched video is paid even if the dialog was closed in the
    // meantime, as long as its node still exists.
    std::optional<TipType> kind = TakeWatchedVideo();
    if (!kind) return;
    SDKManager* sdk = SDKManager::GetInstance();
    switch (*kind) {
        case TipType::StarNotEnough:
            UnlockNextSectionAndGo();
            break;
        case TipType::WatchVideo:
            PlayerSystem::OnSetHintButtonEnabled(false);
            PlayerSystem::OnShowHint(true);
            // The next hint without free ones costs coins again.
            PlayerSystem::IsWatchVedio = false;
            sdk->SetAnalytics("n_video_normal_hint");
            UIManager::ClosePanel<TipPanel>();
            UnblockDrawing();
            break;
        case TipType::DoubleInk:
            PlayerSystem::IsDoubleInk = true;
            UIManager::ClosePanel<TipPanel>();
            UnblockDrawing();
            PlayerSystem::OnRefreshDoubleInk();
            sdk->SetAnalytics("n_video_normal_water");
            break;
        case TipType::UnlockSection:
            // The unlock is recorded before OnUnlockSection announces it, so whoever redraws on
            // that call already finds the section open.
            PlayerSystem::SetSectionUnlock(videoSection_, true);
            sdk->SetAnalytics("n_video_star_level");
            PlayerSystem::OnUnlockSection(videoSection_);
            UIManager::ClosePanel<TipPanel>();
            UnblockDrawing();
            break;
        case TipType::LackCoins:
            // The coins panel pays and shows them.
            UIManager::ShowPanel("GetPanel", {1, GlobalParams::Int(GlobalParamId::VideoCoins)});
            UIManager::ClosePanel<TipPanel>();
            UnblockDrawing();
            break;
        case TipType::LackEnergy: {
            // No cap: a video may take the energy above the maximum the clock refills to.
            int e = GlobalParams::Int(GlobalParamId::VideoEnergy);
            PlayerSystem::Energy += e;
            PlayerSystem::SetEnergy(PlayerSystem::Energy);
            // The event gets the amounts before and after: 8 energy and a reward of 5 send 8 and
            // 13.
            PlayerSystem::OnRefreshEnergy(static_cast<float>(PlayerSystem::Energy - e),
                                          static_cast<float>(PlayerSystem::Energy));
            UIManager::ClosePanel<TipPanel>();
            UnblockDrawing();
            break;
        }
        // The remaining kinds are answered without a video, so OnConfirmClick never stores them
        // for this switch.
        default:
            break;
    }
}

void TipPanel::UnlockNextSectionAndGo() {
    PlayerSystem::SetSectionUnlock(videoSection_, true);
    // Moves on to the next level along with the section. From level 4 with a maximum of 9, the
    // current level becomes 5 and the maximum stays 9; from level 9 both become 10.
    PlayerSystem::CurrentLevel += 1;
    // Progress never goes back, even from a replay of an older level.
    PlayerSystem::MaxLevel = std::max(PlayerSystem::MaxLevel, PlayerSystem::CurrentLevel);
    PlayerSystem::SetMaxLevel(PlayerSystem::MaxLevel);
    // The dialog stays up under the curtain; the scene change takes it away.
    SceneTransitionPanel::GetInstance()->In(world().sceneBuildIndex() + 1, true);
    SDKManager::GetInstance()->SetAnalytics("n_video_star_level");
}

void TipPanel::OnCloseClick() {
    if (!IsOpen()) return;
    // Cleared on both ways out below, so a declined ink offer doesn't leave its button marked as
    // pressed.
    PlayerSystem::IsClickDoubleInkButton = false;
    if (PlayerSystem::IsBattleScene && PlayerSystem::Energy <= 0) {
        // No energy for another attempt: the level is left for the map, as its home
        // button leaves it; the dialog goes with the scene.
        PlayerSystem::CanDrawLine = true;
        // The flags change only if In returns true; when it refuses, the player is still in the
        // level and IsBattleScene has to stay set.
        if (SceneTransitionPanel::GetInstance()->In("LevelMenu", false)) {
            PlayerSystem::IsBattleScene = false;
            PlayerSystem::IsShowLastSection = false;
        }
        return;
    }
    UIManager::ClosePanel<TipPanel>();
    UnblockDrawing();
}
