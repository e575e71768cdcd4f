/*
 * Draws and flips the music and sound switches, with PlayerSystem's IsMusicOff and IsSoundOff as
 * the state behind them. Both flags are negative: true means silence. OnShow draws the switches
 * from the flags and stores them again. A tap flips its flag, redraws the switch, stores the value
 * and calls AudioManager where there is something to play or pause. The captions are set on show
 * and again when the language changes.
 */
#include "game/panels/setup_panel.h"

#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/services/audio_clips.h"
#include "game/services/audio_manager.h"
#include "game/services/global.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

void SetupPanel::OnAwake() {
    using result_ui::TextAt;
    musicButton = result_ui::ButtonAt(*t, "Music/MusicButton");
    if (engine::Node* n = t->find("Sound/SoundButton")) soundButton = n->get<engine::ui::Button>();
    if (musicButton) musicImage = musicButton->node().get<engine::ui::Image>();
    if (soundButton) soundImage = soundButton->node().get<engine::ui::Image>();
    music = t->find("Music/Music");
    sound = t->find("Sound/Sound");
    titleText = TextAt(*t, "Title");
    titleTextOutline = TextAt(*t, "TitleOutline");
    musicText = TextAt(*t, "Music/Text");
    soundText = TextAt(*t, "Sound/Text");
    // A switch answers at once; the squash and its delay would feel like lag here.
    if (musicButton) musicButton->AddListener([this] { OnMusicClick(); }, false);
    if (soundButton) soundButton->onClick().add([this] { OnSoundClick(); });
    if (auto* button = result_ui::ButtonAt(*t, "CloseButton"))
        button->AddListener([this] { OnCloseClick(); }, true);
}

void SetupPanel::OnRegEvent() {
    PlayerSystem::EventRefreshLanguage.Add(this, &SetupPanel::PlayerSystem_EventRefreshLanguage);
}

void SetupPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshLanguage.Remove(this, &SetupPanel::PlayerSystem_EventRefreshLanguage);
}

void SetupPanel::OnShow(const PanelArgs&) {
    // The atlas is kept after it has loaded; while it is empty, each show tries again.
    if (!setupAtlas) setupAtlas = Global::LoadSpriteAtlas(AtlasPath);
    // Written again on every show, so a store that lost the keys takes what is in play.
    ShowSwitch(music, musicImage, PlayerSystem::IsMusicOff);
    PlayerSystem::SetMusicOff(PlayerSystem::IsMusicOff);
    ShowSwitch(sound, soundImage, PlayerSystem::IsSoundOff);
    PlayerSystem::SetSoundEffectOff(PlayerSystem::IsSoundOff);
    SetLanguage();
    SDKManager::GetInstance()->SetAnalytics("n_event_set");
}

void SetupPanel::ShowSwitch(engine::Node* knob, engine::ui::Image* track, bool off) {
    // Off puts the knob at x 70 and on at 230. Since y and z are written as 0, an offset given to
    // the knob in the layout is lost.
    if (knob) knob->setLocalPosition({off ? kKnobOffX : kKnobOnX, 0, 0});
    // Without the atlas the track keeps its picture, and only the knob tells the state.
    if (track && setupAtlas) Global::SetSprite(track, *setupAtlas, off ? "Off" : "On", false);
}

void SetupPanel::OnMusicClick() {
    // The flag flips first, since the drawing, the stored value and the choice between pause and
    // replay all read it.
    PlayerSystem::IsMusicOff = !PlayerSystem::IsMusicOff;
    ShowSwitch(music, musicImage, PlayerSystem::IsMusicOff);
    PlayerSystem::SetMusicOff(PlayerSystem::IsMusicOff);
    if (PlayerSystem::IsMusicOff) {
        AudioManager::GetInstance()->BGMPause();
    } else {
        AudioManager::GetInstance()->BGMReplay();
    }
}

void SetupPanel::OnSoundClick() {
    // Flipped before the sound call below, so the confirming click is requested with the flag
    // already clear.
    PlayerSystem::IsSoundOff = !PlayerSystem::IsSoundOff;
    ShowSwitch(sound, soundImage, PlayerSystem::IsSoundOff);
    // The sound button has no click of its own: switching on is confirmed by ear.
    if (!PlayerSystem::IsSoundOff) AudioManager::GetInstance()->SoundPlay(AudioClips::Button);
    PlayerSystem::SetSoundEffectOff(PlayerSystem::IsSoundOff);
}

void SetupPanel::OnCloseClick() {
    UIManager::ClosePanel<SetupPanel>();
}

void SetupPanel::SetLanguage() {
    // While no language is set, the texts keep what they already show.
    if (PlayerSystem::Language == Define::Language::None) return;
    bool english = PlayerSystem::Language == Define::Language::English;
    // The outline repeats the title's string and size, so a change to one line must be made to the
    // other as well or the two no longer match.
    result_ui::SetText(titleText, 10005, english ? 32 : 48);
    result_ui::SetText(titleTextOutline, 10005, english ? 32 : 48);
    result_ui::SetText(musicText, 10006, english ? 30 : 40);
    result_ui::SetText(soundText, 10007, english ? 30 : 40);
}

void SetupPanel::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
}
