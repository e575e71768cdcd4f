/*
 * Runs a prize wheel: a draw, free once the waiting time is over and otherwise paid for with a
 * video, picks a prize by weight, spins the wheel and stops it on that prize. The prize is settled
 * before the wheel slows down, and the stopping angle is derived from it. The state goes from None
 * through Start to Prepared within OnWatchVideoFinished, then OnUpdate moves it to End after
 * minTime and back to None at rest, where OnFinishDial hands out the prize. ShowContent must have
 * filled the prize list before a draw, since an empty list starts no spin.
 */
#include "game/panels/dial_panel.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/get_panel.h"
#include "game/panels/setup_panel.h"
#include "game/services/global.h"
#include "game/services/mdebug.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

using ServerBase::Config::Conf;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Sector and bulb positions share one rule: θ counter-clockwise from the top.
void PlaceOnRim(engine::Node* node, float radius, float theta) {
    if (!node) return;
    float rad = theta * kDegToRad;
    // The sine is negated because angles grow counter-clockwise: at theta = 90 the node sits at
    // (-radius, 0), on the left. Turning it by theta as well makes its own top point outward.
    node->setLocalPosition({-radius * std::sin(rad), radius * std::cos(rad), 0});
    node->setLocalRotation(theta);
}

// An unknown id gives an empty string, and every language other than English gets the Chinese
// text.
std::string LanguageText(int id) {
    auto it = Conf::Language.find(id);
    if (it == Conf::Language.end()) return {};
    return PlayerSystem::Language == Define::Language::English ? it->second.English
                                                               : it->second.Chinese;
}

}  // namespace

void DialPanel::OnAwake() {
    using result_ui::TextAt;
    dial = t->find("Dial");
    dialImage = t->find("DialImage");
    for (int i = 0; i < SectorCount; ++i) {
        engine::Node* sector = dial ? dial->find(std::to_string(i)) : nullptr;
        if (!sector) continue;
        // Sector 0 is at the top and the following ones run clockwise, 45 degrees apart.
        // OnWatchVideoFinished uses the same formula to find the stopping angle, so the two must
        // change together.
        PlaceOnRim(sector, SectorRadius, 360.0f - 45.0f * static_cast<float>(i));
        images[i] = sector->get<engine::ui::Image>();
        counts[i] = TextAt(*sector, "Count");
    }
    engine::Node* bulbRoot = t->find("Bulb");
    for (int j = 0; j < BulbCount; ++j) {
        engine::Node* bulb = bulbRoot ? bulbRoot->find(std::to_string(j)) : nullptr;
        if (!bulb) continue;
        // The extra 15 degrees make the bulbs straddle the top: bulb 0 is 15 degrees to its left,
        // bulb 1 at 345 is 15 degrees to its right.
        PlaceOnRim(bulb, BulbRadius, 375.0f - 30.0f * static_cast<float>(j));
        bulbs[j] = bulb->get<engine::ui::Image>();
    }
    pointer = t->find("Pointer");
    countdown = TextAt(*t, "Countdown");
    coin = TextAt(*t, "CoinButton/Text");
    luckyDrawButton = result_ui::ButtonAt(*t, "LuckyDrawButton");
    if (luckyDrawButton) luckyDrawImage = luckyDrawButton->node().get<engine::ui::Image>();
    video = t->find("LuckyDrawButton/Image");
    luckyDrawText = TextAt(*t, "LuckyDrawButton/Text");
    luckyDrawTextOutline = TextAt(*t, "LuckyDrawButton/TextOutline");
    closeButton = result_ui::ButtonAt(*t, "CloseButton");

    if (luckyDrawButton) luckyDrawButton->AddListener([this] { OnLuckyDrawClick(); }, true);
    if (closeButton) closeButton->AddListener([this] { OnCloseClick(); }, true);
    if (auto* coinButton = result_ui::ButtonAt(*t, "CoinButton"))
        coinButton->AddListener([this] { OnCoinClick(); }, true);
}

void DialPanel::OnRegEvent() {
    PlayerSystem::EventRefreshLanguage.Add(this, &DialPanel::PlayerSystem_EventRefreshLanguage);
    PlayerSystem::EventRefreshCoin.Add(this, &DialPanel::PlayerSystem_EventRefreshCoin);
}

// Mirrors OnRegEvent: a handler added there needs its removal here, or the event keeps pointing at
// this panel.
void DialPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshLanguage.Remove(this, &DialPanel::PlayerSystem_EventRefreshLanguage);
    PlayerSystem::EventRefreshCoin.Remove(this, &DialPanel::PlayerSystem_EventRefreshCoin);
}

void DialPanel::OnShow(const PanelArgs& args) {
    // Reset on every show, so a false passed last time does not carry over. The flag decides
    // whether closing opens SetupPanel.
    isShowSetup = true;
    if (!args.empty()) {
        // The pointer form of any_cast gives null for an argument of another type instead of
        // throwing, and the default then stands.
        if (const auto* show = std::any_cast<bool>(&args[0])) isShowSetup = *show;
    }
    if (!dialAtlas) dialAtlas = Global::LoadSpriteAtlas(AtlasPath);
    if (coin) coin->setText(Global::GetCoinText());
    RefreshTime();
    ShowContent();
}

bool DialPanel::OnBack() {
    // A turning wheel keeps the panel, as its close button does; the key is still taken so
    // it does not reach the screen below.
    OnCloseClick();
    return true;
}

// Ties the buttons to the state: both can be pressed only at None. A value outside 0 to 3 is
// stored but leaves the buttons as they are.
void DialPanel::SetCurrentDialState(Define::DialState value) {
    state = value;
    int v = static_cast<int>(value);
    if (v < 0 || v > 3) return;
    bool atRest = value == Define::DialState::None;
    if (luckyDrawButton) luckyDrawButton->setInteractable(atRest);
    if (closeButton) closeButton->setInteractable(atRest);
}

void DialPanel::SetEndAngle(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "End Angle: %g", static_cast<double>(value));
    MDebug::Log(text);
    // Two full clockwise turns plus the angle within one turn: 275 becomes -995, and 375 becomes
    // -735. The result lies between -720 and -1080, below any angle GetCurClockwiseAngle returns,
    // so the final stretch runs clockwise for at least a full turn.
    endAngle = -720.0f - std::fmod(std::abs(value), 360.0f);
}

// Runs on show and again after each spin, so it has to give the same picture when repeated. It
// also refreshes the list that the draw picks from, which keeps sector i and prize i the same
// entry.
void DialPanel::ShowContent() {
    dials = GlobalConfig::GetDialListFromDialType(itemType);
    for (int i = 0; i < SectorCount; ++i) {
        // With fewer prizes than sectors, the remaining sectors keep what they already display.
        if (static_cast<size_t>(i) >= dials.size()) break;
        const ServerBase::Config::Dial& d = *dials[static_cast<size_t>(i)];
        engine::ui::Image* image = images[i];
        engine::ui::Text* count = counts[i];
        switch (d.rewardType) {
            case Define::RewardType::Item: {
                auto item = Conf::Item.find(d.rewardValue);
                // The order of these tests matters: the quarter size is applied only after the
                // sprite is set and its native size restored. Without that reset, each repeat
                // would shrink the icon again, from 0.25 to 0.0625 and so on.
                if (item != Conf::Item.end() && image &&
                    Global::SetSprite(image, "StoreItem", item->second.showIcon, false) &&
                    image->setNativeSize()) {
                    if (auto* layout = image->node().get<engine::ui::RectLayout>())
                        layout->setSizeDelta(layout->sizeDelta() * 0.25f);
                }
                if (count) count->setText("1");
                break;
            }
            case Define::RewardType::Hint:
                Global::SetSprite(image, "Common", "Hint", true);
                if (count) count->setText(std::to_string(d.rewardValue));
                break;
            case Define::RewardType::Coin:
                Global::SetSprite(image, "Common", "Coins", true);
                if (count) count->setText(std::to_string(d.rewardValue));
                break;
            default:
                break;
        }
    }
    SDKManager::GetInstance()->SetAnalytics("n_spin_pen");
}

// Decides whether the next draw is free or needs a video, and adapts the button and countdown to
// match. OnLuckyDrawClick relies on the isCountdown flag set here.
void DialPanel::RefreshTime() {
    engine::DateTime deadline = PlayerSystem::LastFreeDialTime.addSeconds(
        GlobalParams::Int(GlobalParamId::FreeDialWaitSeconds));
    engine::DateTime now = world().clock().nowLocal();
    // The absolute value loses the sign, so the test below also compares the times themselves.
    // Fractions are cut off: with 0.6 seconds left, remaining is 0 and the countdown is already
    // over.
    int remaining = static_cast<int>(std::abs(engine::totalSeconds(deadline - now)));
    if (now < deadline && remaining > 0) {
        isCountdown = true;
        if (countdown) countdown->node().setActive(true);
        if (video) video->setActive(true);
        if (luckyDrawText) luckyDrawText->node().setLocalPosition({40, 9, 0});
        if (luckyDrawTextOutline) luckyDrawTextOutline->node().setLocalPosition({38, 7, 0});
        if (countdown && PlayerSystem::Language != Define::Language::None) {
            std::string time = Global::ConvertToTimeString(remaining);
            std::string label = LanguageText(10062);
            // The word order differs by language: English puts the label before the time, the
            // other puts the time first.
            countdown->setText(PlayerSystem::Language == Define::Language::English
                                   ? label + " <size=36>" + time + "</size>"
                                   : time + label);
        }
    } else {
        isCountdown = false;
        if (countdown) countdown->node().setActive(false);
        if (video) video->setActive(false);
        if (luckyDrawText) luckyDrawText->node().setLocalPosition({0, 9, 0});
        if (luckyDrawTextOutline)
            luckyDrawTextOutline->node().setLocalPosition({now >= deadline ? 0.0f : -2.0f, 7, 0});
    }
    // Comes last because SetLanguage picks the button's wording from isCountdown, which was only
    // just updated.
    SetLanguage();
}

void DialPanel::SetLanguage() {
    if (PlayerSystem::Language == Define::Language::None) return;
    bool english = PlayerSystem::Language == Define::Language::English;
    int id = isCountdown ? 10013 : 10063;
    result_ui::SetText(luckyDrawText, id, english ? 40 : 48);
    result_ui::SetText(luckyDrawTextOutline, id, english ? 40 : 48);
}

// Both ways of drawing end in OnWatchVideoFinished; isWatchVideo tells it which one was used.
void DialPanel::OnLuckyDrawClick() {
    if (state != Define::DialState::None) return;
    if (isCountdown) {
        RewardVideo request;
        request.rewardName = "Dial";
        request.rewardNum = 1;
        isWatchVideo = true;
        // Allows one spin per request: the first completion clears the flag, and a repeated one
        // finds it false and is dropped.
        awaitingVideo = true;
        // The advert may come back after the scene has gone; then there is nothing to spin.
        engine::NodeRef self = node().ref();
        SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(), [self] {
            engine::Node* n = self.get();
            auto* panel = n ? n->get<DialPanel>() : nullptr;
            if (!panel || !panel->awaitingVideo) return;
            panel->awaitingVideo = false;
            panel->isWatchVideo = true;
            panel->OnWatchVideoFinished();
        });
        return;
    }
    isCountdown = true;
    // The waiting time restarts when the free spin begins, not when it ends, so closing the game
    // during the spin does not win back the free draw once the time is stored.
    PlayerSystem::LastFreeDialTime = world().clock().nowLocal();
    PlayerSystem::SetLastFreeDialTime(PlayerSystem::LastFreeDialTime);
    PlayerSystem::OnRefreshFreeDialTime();
    isWatchVideo = false;
    OnWatchVideoFinished();
}

// Draws the prize and starts the wheel, for free draws as well as for videos. The state is checked
// again because a video can finish long after the press, when another spin may be running.
void DialPanel::OnWatchVideoFinished() {
    if (state != Define::DialState::None) return;
    if (dials.empty()) return;
    SetCurrentDialState(Define::DialState::Start);
    // This timer drives both the speeding up and the minimum spin time, so each spin has to start
    // it from zero.
    time = 0;

    int sum = 0;
    // A negative weight counts as zero. The loop that picks the prize clamps in the same way; if
    // the two differed, the running total would no longer end at sum.
    for (const auto* d : dials) sum += std::max(0, d->weight);
    // A wheel whose weights add up to nothing has no prize to give.
    if (sum <= 0) {
        world().log().warning("DialPanel: the prizes of dial " + std::to_string(itemType) +
                              " weigh nothing; no spin");
        SetCurrentDialState(Define::DialState::None);
        return;
    }
    // With weights 10, 30 and 60, a draw of 25 is not below 10 but is below 40, so prize 1 wins.
    // An entry of weight zero adds nothing to the running total and is passed over.
    int r = world().random().range(0, sum);
    // The last entry is the fallback, should the number drawn not fall below the full total.
    size_t prize = dials.size() - 1;
    int running = 0;
    for (size_t b = 0; b < dials.size(); ++b) {
        running += std::max(0, dials[b]->weight);
        if (r < running) {
            prize = b;
            break;
        }
    }
    // Kept until the wheel stops; OnFinishDial pays out this entry and does not work it out from
    // the angle.
    rewardDial = *dials[prize];

    float x = 360.0f - 45.0f * static_cast<float>(prize);
    // A sector is 45 degrees wide, so an offset of up to 20 either way stays inside its half width
    // of 22.5. For prize 2, x is 270: turning the wheel by -270 brings the sector placed at 270 to
    // the top.
    SetEndAngle(world().random().range(x - 20.0f, x + 20.0f));
    SetCurrentDialState(Define::DialState::Prepared);

    SDKManager::GetInstance()->SetAnalytics("n_spin_pen_get");
    if (isWatchVideo) {
        // Only spins paid for with a video are counted, and the total becomes part of the event
        // name: the third one reports n_video3_event_spin_pen.
        PlayerSystem::DialWatchVideoFromPencilTimes += 1;
        PlayerSystem::SetDialWatchVideoFromPencilTimes(PlayerSystem::DialWatchVideoFromPencilTimes);
        SDKManager::GetInstance()->SetAnalytics(
            "n_video" + std::to_string(PlayerSystem::DialWatchVideoFromPencilTimes) +
            "_event_spin_pen");
    }
}

void DialPanel::OnUpdate() {
    // Done before the state check, so the countdown keeps ticking while the wheel is at rest.
    if (isCountdown) RefreshTime();
    if (state == Define::DialState::None) return;
    float dt = static_cast<float>(world().time().delta);
    time += dt;
    // The buttons' own cool-down switches them back on after a press; a turning wheel
    // keeps them off.
    if (luckyDrawButton) luckyDrawButton->setInteractable(false);
    if (closeButton) closeButton->setInteractable(false);

    if (state == Define::DialState::Start || state == Define::DialState::Prepared) {
        // The speed grows evenly with time: halfway through acceleateTime the wheel turns at half
        // of velocity, and afterwards it stays at full speed.
        factor = std::min(time / acceleateTime, 1.0f);
        float a = dt * factor * static_cast<float>(velocity);
        float now = dial ? dial->localRotation() : 0;
        // Subtracting turns the wheel clockwise, and the remainder keeps the stored angle within
        // one turn however long the spin lasts.
        TurnWheelTo(std::fmod(now - a, 360.0f));
        rotationAngle += a;
        // The bulbs swap by distance turned, not by time, so they blink faster as the wheel speeds
        // up.
        if (rotationAngle > 600) {
            RefreshBulbs();
            rotationAngle = 0;
        }
    } else if (state == Define::DialState::End) {
        // Each frame covers a share of the distance left, about 3 percent at 0.016 seconds, so the
        // wheel slows down as it nears the end. The cap at 1 stops a very long frame from
        // overshooting: at 0.8 seconds it lands exactly on endAngle.
        tempAngle += (endAngle - tempAngle) * std::min(2.0f * dt, 1.0f);
        TurnWheelTo(tempAngle);
        // tempAngle keeps falling past the threshold, so the flag limits this to one swap per
        // spin. The second swap, at -900, happens only when the stopping angle lies beyond it.
        if (!isShowDialEndRefreshBulbs1 && tempAngle < -600) {
            isShowDialEndRefreshBulbs1 = true;
            RefreshBulbs();
        }
        if (!isShowDialEndRefreshBulbs2 && tempAngle < -900) {
            isShowDialEndRefreshBulbs2 = true;
            RefreshBulbs();
        }
        // The easing only creeps closer to its target, so one degree away counts as arrived. Added
        // to the largest offset of 20, that still lies within the sector.
        if (std::abs(tempAngle - endAngle) <= 1) {
            // The state goes back to None before the prize is handed out, which also switches on
            // the buttons turned off earlier in this frame.
            SetCurrentDialState(Define::DialState::None);
            isShowDialEndRefreshBulbs1 = false;
            isShowDialEndRefreshBulbs2 = false;
            OnFinishDial();
        }
    }

    // Placed after the movement, so the slowing down begins on the next frame. tempAngle has to be
    // taken from the wheel here, or the End branch would start from the last spin's angle and the
    // wheel would jump.
    if (state == Define::DialState::Prepared && time > minTime) {
        SetCurrentDialState(Define::DialState::End);
        tempAngle = GetCurClockwiseAngle();
    }
}

void DialPanel::TurnWheelTo(float degrees) {
    if (dial) dial->setLocalRotation(degrees);
    if (dialImage) dialImage->setLocalRotation(degrees);
}

// Expresses the wheel's angle as a clockwise turn, above -360 and up to 0: a rotation of 90 gives
// -270, one of -30 gives -30, and 0 stays 0. The wheel looks the same at either value, so
// switching to it does not show.
float DialPanel::GetCurClockwiseAngle() const {
    float z = dial ? std::fmod(dial->localRotation(), 360.0f) : 0;
    if (z < 0) z += 360;
    return -std::fmod(360.0f - z, 360.0f);
}

void DialPanel::RefreshBulbs() {
    if (!dialAtlas) return;
    for (engine::ui::Image* bulb : bulbs) {
        if (!bulb) continue;
        const std::string& name = bulb->sprite().sprite;
        // The current sprite's name is the bulb's only state: Bulb0 and Bulb1 trade places, and a
        // bulb with another sprite is left alone.
        if (name.find("Bulb0") != std::string::npos) {
            Global::SetSprite(bulb, *dialAtlas, "Bulb1", false);
        } else if (name.find("Bulb1") != std::string::npos) {
            Global::SetSprite(bulb, *dialAtlas, "Bulb0", false);
        }
    }
}

void DialPanel::OnFinishDial() {
    if (!rewardDial) return;
    // Copied before the reset, so the prize can still be used below while a second call finds
    // nothing to pay.
    const ServerBase::Config::Dial prize = *rewardDial;
    rewardDial.reset();
    switch (prize.rewardType) {
        case Define::RewardType::Item:
            PlayerSystem::SetItem(prize.rewardValue, 1);
            break;
        case Define::RewardType::Hint:
            // The total is changed first, then stored, then announced, so listeners that read it
            // see the new number.
            PlayerSystem::FreeHintTimes += prize.rewardValue;
            PlayerSystem::SetFreeHintTimes(PlayerSystem::FreeHintTimes);
            PlayerSystem::OnRefreshFreeHintTimes();
            break;
        default:
            break;
    }
    UIManager::ShowPanel<GetPanel>({prize.rewardType, prize.rewardValue});
    ShowContent();
}

void DialPanel::OnCloseClick() {
    // Closing is refused while the wheel turns, so a prize already drawn is not lost with the
    // panel.
    if (state != Define::DialState::None) return;
    UIManager::ClosePanel<DialPanel>();
    if (isShowSetup) UIManager::ShowPanel<SetupPanel>();
}

void DialPanel::OnCoinClick() {
    UIManager::ShowPanel<GetCoinPanel>();
}

void DialPanel::OnCloseDialAnimator() {
    if (animator) animator->setEnabled(false);
}

void DialPanel::PlayerSystem_EventRefreshLanguage() {
    // The countdown's wording changes with the language as well; RefreshTime ends with
    // SetLanguage.
    RefreshTime();
}

// The start and end amounts are ignored; the effect is given only the label to run on.
void DialPanel::PlayerSystem_EventRefreshCoin(float, float) {
    if (coin) Global::GetInstance()->RunningCoinEffect(coin);
}
