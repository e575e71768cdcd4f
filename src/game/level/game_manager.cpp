/*
 * Runs one attempt at a level, from finding its nodes to the restart when time runs out. Creation
 * looks nodes up by name and wires buttons and PlayerSystem events; start then prepares taps,
 * glass, bodies and pencil and resets the counters. After that each frame animates the bars,
 * advances the fail timer and passes the pointer on. Events from PlayerSystem set the goal bar's
 * target and put the timer back to zero. Lookups may fail, so node pointers are tested before use,
 * and a retry goes through a scene transition rather than undoing the attempt by hand.
 */
#include "game/level/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/state_machine.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/polygon_collider.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_strip.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_view.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/glass.h"
#include "game/level/hint_script.h"
#include "game/level/level_rules.h"
#include "game/level/obstacle.h"
#include "game/level/trignometric.h"
#include "game/panels/tip_panel.h"
#include "game/services/audio_manager.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

namespace {

using engine::physics::Body;
using engine::physics::BodyType;

constexpr const char* kPencilSound = AudioClips::Pencil;

// Bars show their fill through a "_Fill" number of a material of their own, so that two
// bars never share one fill.
std::shared_ptr<engine::render::Material> OwnFillMaterial(engine::Node* node) {
    if (!node) return nullptr;
    // A node without a drawable still yields a material, though nothing draws with it. Just a null
    // node gives nullptr, which SetFill accepts.
    auto* drawable = node->get<engine::render::Drawable>();
    auto material = drawable && drawable->material()
                        ? std::make_shared<engine::render::Material>(*drawable->material())
                        : std::make_shared<engine::render::Material>();
    material->setFloat("_Fill", 1);
    if (drawable) drawable->setMaterial(material);
    return material;
}

void SetFill(const std::shared_ptr<engine::render::Material>& material, float fill) {
    if (material) material->setFloat("_Fill", fill);
}

// The first node of that name below `root`, depth first.
engine::Node* FindBelow(const engine::Node* root, std::string_view name) {
    if (!root) return nullptr;
    for (engine::Node* child : root->children()) {
        if (child->name() == name) return child;
        if (engine::Node* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

Body* EnsureBody(engine::Node& node) {
    auto* body = node.get<Body>();
    return body ? body : node.add<Body>();
}

}  // namespace

GameManager* GameManager::Instance = nullptr;

void GameManager::SetActive(engine::Node* node, bool active) {
    if (node) node->setActive(active);
}

void GameManager::onCreate() {
    Instance = this;
    // Must come before the listeners below, because it fills the button pointers they are attached
    // to.
    FindSceneReferences();
    // The button's cool-down turns it back on; a greyed button must still not sell a
    // second hint in the same attempt.
    if (hintButton) {
        hintButton->AddListener(
            [this] {
                if (isHintButtonEnabled) OnHintClick();
            },
            true);
    }
    if (reloadButton) reloadButton->AddListener([this] { OnReloadClick(); }, true);
    if (homeButton) homeButton->AddListener([this] { OnHomeClick(); }, true);
    // The back action needs a UIManager on this node, so one is added when the scene brings none.
    if (!node().get<UIManager>()) node().add<UIManager>();
    // Back from a level is the home button: to the map.
    node().get<UIManager>()->SetBackAction([this] { OnHomeClick(); });

    // Each Add here needs a Remove with the same method in onDestroy, or the event would go on
    // calling a manager that no longer exists.
    PlayerSystem::EventRefreshFillAmount.Add(this,
                                             &GameManager::PlayerSystem_EventRefreshFillAmount);
    PlayerSystem::EventShowHint.Add(this, &GameManager::PlayerSystem_EventShowHint);
    PlayerSystem::EventReloadScene.Add(this, &GameManager::PlayerSystem_EventReloadScene);
    PlayerSystem::EventSetHintButtonEnabled.Add(
        this, &GameManager::PlayerSystem_EventSetHintButtonEnabled);
    PlayerSystem::EventRefreshDoubleInk.Add(this, &GameManager::PlayerSystem_EventRefreshDoubleInk);
    PlayerSystem::EventRefreshTime.Add(this, &GameManager::PlayerSystem_EventRefreshTime);
}

void GameManager::onDestroy() {
    // The test keeps a newer manager's pointer intact if that manager was created before this one
    // is destroyed.
    if (Instance == this) Instance = nullptr;
    // Leaving in the middle of a stroke must not let the pencil sound outlast the level.
    if (AudioManager::Instance) AudioManager::Instance->SoundStop(kPencilSound);
    PlayerSystem::EventRefreshFillAmount.Remove(this,
                                                &GameManager::PlayerSystem_EventRefreshFillAmount);
    PlayerSystem::EventShowHint.Remove(this, &GameManager::PlayerSystem_EventShowHint);
    PlayerSystem::EventReloadScene.Remove(this, &GameManager::PlayerSystem_EventReloadScene);
    PlayerSystem::EventSetHintButtonEnabled.Remove(
        this, &GameManager::PlayerSystem_EventSetHintButtonEnabled);
    PlayerSystem::EventRefreshDoubleInk.Remove(this,
                                               &GameManager::PlayerSystem_EventRefreshDoubleInk);
    PlayerSystem::EventRefreshTime.Remove(this, &GameManager::PlayerSystem_EventRefreshTime);
}

void GameManager::FindSceneReferences() {
    engine::Node* top = node().find("Top");
    // These helpers return null when the parent is missing, so each lookup below needs just one
    // test.
    auto underTop = [top](const char* path) { return top ? top->find(path) : nullptr; };
    auto* camera = engine::render::Camera::main(world());
    engine::Node* cam = camera ? &camera->node() : nullptr;
    auto underCamera = [cam](const char* path) { return cam ? cam->find(path) : nullptr; };
    auto missing = [this](const char* what) {
        world().log().warning(std::string("GameManager: the level has no ") + what);
    };

    // The title hangs in a bar of its own, which the camera fit moves it within.
    if (auto* n = FindBelow(top, "Title")) title = n->get<engine::ui::Text>();
    // The node named "Glass" is tried first; the one tagged "GlassParent" is the fallback when
    // that gives no goal bar.
    if (engine::Node* g = world().find("Glass")) goalSlider = g->find("GoalSlider");
    if (!goalSlider)
        goalSlider = world().findWithTag("GlassParent")
                         ? world().findWithTag("GlassParent")->find("GoalSlider")
                         : nullptr;
    if (goalSlider) goalSliderMaterial = OwnFillMaterial(goalSlider->find("Slider"));

    if (auto* n = underCamera("LineCreator")) lineCreator = n->get<engine::render::LineStrip>();
    pencil = underCamera("Pencil");
    if (pencil) {
        trignometricRotation = pencil->get<TrignometricRotation>();
        pencilSprite = pencil->get<engine::render::SpriteView>();
    }
    magnifyGlass = underTop("MagnifyGlass");
    magnifyGlassBorder = underTop("MagnifyGlassBorder");
    SetActive(magnifyGlass, false);
    SetActive(magnifyGlassBorder, false);

    slider = underCamera("Slider");
    if (slider) {
        // The outer "Slider" is the group that gets shown or hidden, while its child of the same
        // name is the bar that carries the fill.
        if (engine::Node* bar = slider->find("Slider")) {
            penSlider = bar->get<engine::render::SpriteView>();
            inkBar = OwnFillMaterial(bar);
        }
        doubleInkSlider = slider->find("DoubleInkSlider");
        doubleInkSliderMaterial = OwnFillMaterial(doubleInkSlider);
        doubleNum = slider->find("Double");
        // The order counts: StartLevel moves the first entry to the two-star mark and the second
        // to the three-star mark.
        for (const char* name : {"Standard0", "Standard1"}) {
            if (engine::Node* mark = slider->find(name)) standards.push_back(mark);
        }
    } else {
        missing("ink bar (camera child \"Slider\")");
    }
    hardSlider = underCamera("HardSlider");

    doubleInkButton = underCamera("DoubleInkButton");
    if (doubleInkButton) {
        if (engine::Node* anim = doubleInkButton->find("DoubleInk")) {
            doubleInkAnimator = anim->get<engine::anim::StateMachine>();
        }
        doubleInkButton->setActive(false);
    }
    if (doubleInkAnimator) doubleInkAnimator->setEnabled(false);

    if (engine::Node* n = underTop("HintButton")) {
        hintButton = n->get<ButtonEffect>();
        hintButtonImage = n->get<engine::ui::Image>();
        freeHint = n->find("FreeHint");
        if (freeHint) {
            if (auto* count = freeHint->find("Count"))
                freeHintCount = count->get<engine::ui::Text>();
            finger = freeHint->find("Finger");
        }
    }
    SetActive(finger, false);

    if (engine::Node* n = underTop("CountDown")) {
        countdown = n->get<engine::ui::Image>();
        countdownAnimator = n->get<engine::anim::StateMachine>();
        n->setActive(false);
    }
    if (auto* n = underCamera("Background")) background = n->get<engine::render::SpriteView>();
    if (auto* n = underTop("ReloadButton")) reloadButton = n->get<ButtonEffect>();
    if (auto* n = underTop("HomeButton")) homeButton = n->get<ButtonEffect>();
    // A missing part is only logged. The level still starts, without whatever hangs below that
    // node.
    if (!top) missing("interface (child \"Top\")");
    if (!cam) missing("main camera");
}

void GameManager::onStart() {
    StartLevel();
}

void GameManager::StartLevel() {
    if (PlayerSystem::IsFirstStartGame) {
        // Launched straight into a level: the start-up sequence has not run.
        world().loadScene("MainMenu");
        // The flag lives in PlayerSystem, not in this object, so clearing it here lets the next
        // level start run in full.
        PlayerSystem::IsFirstStartGame = false;
        return;
    }
    // Music starts only if another track is set, so a retry lets the level track play on instead
    // of starting it over.
    if (auto* audio = AudioManager::GetInstance();
        audio && audio->GetBGMName() != AudioClips::Level) {
        audio->BGMPlay(AudioClips::Level);
    }
    if (auto* transition = SceneTransitionPanel::GetInstance()) transition->Out();

    PlayerSystem::IsPassCurrentLevel = false;
    // Every start costs one energy, retries included. 3 becomes 2, and 0 stays 0 instead of
    // turning negative.
    PlayerSystem::Energy = std::max(0, PlayerSystem::Energy - 1);
    PlayerSystem::SetEnergy(PlayerSystem::Energy);
    PlayerSystem::OnRefreshEnergy(static_cast<float>(PlayerSystem::Energy),
                                  static_cast<float>(PlayerSystem::Energy));

    FitCamera();
    SetPencilActive(false);
    SetActive(goalSlider, false);
    SetFill(goalSliderMaterial, 0);

    PrepareTaps();
    PrepareGlass();
    PrepareObjects();
    // Must run before the ink bar and the line material are set up further down, since it fills
    // penItem and lineColor.
    PreparePencil();

    SetActive(doubleInkSlider, false);
    SetActive(doubleNum, false);
    if (hardSlider) {
        SetActive(hardSlider->find("DoubleInkSlider"), false);
        SetActive(hardSlider->find("Double"), false);
    }
    // Ink is a fraction, 1 being a full pencil. The count-down compares it with 0.1 in onFrame.
    PlayerSystem::PenPercent = 1;

    if (auto it = ServerBase::Config::Conf::Level.find(PlayerSystem::CurrentLevel);
        it != ServerBase::Config::Conf::Level.end()) {
        // The record is copied. When there is none, the error is logged and set-up goes on with
        // the values that level already holds.
        level = it->second;
    } else {
        world().log().error("GameManager: no level record for level " +
                            std::to_string(PlayerSystem::CurrentLevel));
    }
    if (title) {
        title->setText(PlayerSystem::Language == Define::Language::English ? level.levelEnglishName
                                                                           : level.levelName);
    }
    if (standards.size() > 0)
        standards[0]->setLocalPosition({LevelRules::StarMarkX(level.twoStar), 0, 0});
    if (standards.size() > 1) {
        standards[1]->setLocalPosition({LevelRules::StarMarkX(level.threeStar), 0, 0});
    }

    if (background) background->setSpritePath("Textures/Background");
    SetActive(slider, true);
    SetActive(hardSlider, false);
    if (penSlider && !penItem.inkBar.empty())
        penSlider->setSpritePath("Sprites/Ink/" + penItem.inkBar);
    SetFill(inkBar, 1);

    // Kept as the centre of the bobbing in onFrame, which offsets from this point each time rather
    // than from the last position, so the button can't drift.
    doubleInkButtonPosition = DoubleInkRestPosition();
    startRoutine(ShowGuide());
    if (auto* sdk = SDKManager::GetInstance()) {
        sdk->SetAnalytics("n_normal_start_" + std::to_string(PlayerSystem::CurrentLevel));
    }
    if (doubleInkButton) doubleInkButton->setLocalPosition(doubleInkButtonPosition);

    auto* renderer = world().findSystem<engine::render::Renderer>();
    if (renderer) lineMaterial = renderer->materials().get("Materials/SpriteDefault");
    if (lineMaterial) lineMaterial->setColor(engine::render::Material::kColor, lineColor);
    linePrefab = "Prefabs/Line";

    if (lineCreator) {
        lineCreator->setColors({1, 0, 0, 0.5f}, {1, 0, 0, 0.5f});
        lineCreator->setWidths(0.05f, 0.05f);
        lineCreator->setOrder(2);
        // The strip hangs under the camera, but its points are given in world coordinates. It
        // starts disabled, with two default points.
        lineCreator->setWorldSpace(true);
        lineCreator->setPoints({{}, {}});
        lineCreator->setEnabled(false);
    }

    // This general enable has to come before the isHintShown test below, which switches the button
    // off again where the guide has given the hint away.
    PlayerSystem::OnSetHintButtonEnabled(true);
    ShowFreeHintTimes();
    // The first level's guide has shown the hint already: nothing is left to buy.
    if (isHintShown) PlayerSystem_EventSetHintButtonEnabled(false);

    PlayerSystem::CurrentLevelStars = 3;
    isReloadScene = false;
    // The fail timer stands still until this becomes true, so preparing the level costs the player
    // no time.
    isStartTime = false;
    time = 0;
    clickCount = 0;
    PlayerSystem::CanDrawLine = true;
    PlayerSystem::IsClickDoubleInkButton = false;
    PlayerSystem::IsDoubleInk = false;
    PlayerSystem::IsBattleScene = true;

    ShowDoubleInkOffer();
}

void GameManager::FitCamera() {
    auto* camera = engine::render::Camera::main(world());
    // Used when there is neither a renderer nor a canvas system to ask. The renderer's real output
    // size comes first, the canvas size second.
    engine::Vec2 screen{750, 1334};
    if (auto* renderer = world().findSystem<engine::render::Renderer>()) {
        auto rect = renderer->backend().outputRect();
        screen = {static_cast<float>(rect.w), static_cast<float>(rect.h)};
    } else if (auto* canvases = world().findSystem<engine::ui::CanvasSystem>()) {
        screen = canvases->screenSize();
    }
    // Camera size and title height come from the same fit, so change them together to keep the
    // title in place on other screen shapes.
    LevelRules::CameraFit fit = LevelRules::FitCamera(screen.x, screen.y);
    if (camera) camera->setSize(fit.size);
    if (title) title->node().setLocalPosition({0, fit.titleY, 0});
}

void GameManager::PrepareTaps() {
    waterTap = world().findAllWithTag("Interactive");
    for (engine::Node* tap : waterTap) {
        for (bool left : {true, false}) {
            engine::Node* half = tap->find(left ? "Bubble/Left" : "Bubble/Right");
            auto* collider = half ? half->get<engine::physics::PolygonCollider>() : nullptr;
            // Only the faulty half is skipped; the tap's other half still gets its ring.
            if (!collider) {
                world().log().warning("GameManager: tap " + tap->path() +
                                      " has no bubble collider");
                continue;
            }
            // The computed ring replaces whatever outline the scene gave the collider.
            collider->setPoints(LevelRules::BubbleHalfRing(left));
        }
    }
}

void GameManager::PrepareGlass() {
    glass = world().findWithTag("GlassParent");
    if (!glass) {
        world().log().warning("GameManager: the level has no glass (tag \"GlassParent\")");
        return;
    }
    // Added only when absent, so a glass that already carries the behaviour doesn't get a second
    // one.
    if (!glass->get<Glass>()) glass->add<Glass>();
    // Both effects are made as children of the glass, so their offsets are local to it and they
    // move along with it.
    if (engine::Node* star = world().instantiate("Effects/Prefabs/Eff_Star_Glass", glass)) {
        star->setLocalPosition({0, -0.85f, 0});
    }
    if (engine::Node* flow = world().instantiate("Effects/Prefabs/Eff_FlowLight_Glass", glass)) {
        flow->setLocalPosition({0, -0.6f, 0});
    }
    // A static body ignores gravity and hits, so the glass stays where the level put it while its
    // type remains static.
    if (auto* body = glass->get<Body>()) body->setType(BodyType::Static);
}

void GameManager::PrepareObjects() {
    hints = world().findAllWithTag("Hint");
    for (engine::Node* hint : hints) {
        // Hints get their behaviour and colour first and are then hidden, so a later reveal needs
        // no more than activating the node.
        if (!hint->get<HintScript>()) hint->add<HintScript>();
        if (auto* strip = hint->get<engine::render::LineStrip>()) {
            strip->setColors(engine::Color::white(), engine::Color::white());
        }
        hint->setActive(false);
    }
    activities = world().findAllWithTag("Activity");
    for (engine::Node* activity : activities) {
        // Static keeps these from falling at the start. Unlike obstacles, an activity without a
        // body isn't given one.
        if (auto* body = activity->get<Body>()) body->setType(BodyType::Static);
    }
    // Kinematic bodies aren't moved by forces or by the water hitting them, yet code can still
    // move them. EnsureBody adds a body where the scene has none, so a collider on the node takes
    // part in this way too.
    auto holdStill = [](engine::Node& n) {
        Body* body = EnsureBody(n);
        body->setType(BodyType::Kinematic);
        body->setBullet(true);  // continuous collision: fast water must not pass through
    };
    obstacles = world().findAllWithTag("Obstacle");
    for (engine::Node* obstacle : obstacles) {
        holdStill(*obstacle);
        // "Stick" may stand anywhere in the name. Other obstacles hold still as well but get no
        // Obstacle here, and drops that hit a node without one merely play the sound.
        if (obstacle->name().find("Stick") != std::string::npos && !obstacle->get<Obstacle>()) {
            obstacle->add<Obstacle>();
        }
    }
    for (const char* tag : {"Hot", "Ice"}) {
        for (engine::Node* n : world().findAllWithTag(tag)) holdStill(*n);
    }
}

void GameManager::PreparePencil() {
    auto pencils = GlobalConfig::GetItemListFromItemType(Define::ItemType::Pencil);
    if (pencils.empty()) {
        world().log().error("GameManager: the item table has no pencil");
        return;
    }
    const ServerBase::Config::Item* use = nullptr;
    // Id 0 means no pencil is chosen yet: the first in the table is used and stored. An id that
    // the table doesn't know also falls back to the first, but then the stored id is left as it
    // is.
    int useId = PlayerSystem::GetPencilUseId();
    if (useId == 0) {
        use = pencils.front();
        PlayerSystem::SetPencilUseId(use->ID);
    } else if (auto it = ServerBase::Config::Conf::Item.find(useId);
               it != ServerBase::Config::Conf::Item.end()) {
        use = &it->second;
    } else {
        use = pencils.front();
    }
    penItem = *use;
    // The table holds the colour without its "#". Text that can't be parsed leaves lineColor as it
    // was.
    if (auto color = engine::Color::fromHex("#" + penItem.pencilColor)) lineColor = *color;
    if (pencilSprite) {
        // An icon of "0" stands for no picture, so the sprite is switched off instead of loaded.
        if (penItem.gameIcon != "0") {
            pencilSprite->setEnabled(true);
            pencilSprite->setSprite("GameItem", penItem.gameIcon);
        } else {
            pencilSprite->setEnabled(false);
        }
    }
}

void GameManager::onFrame() {
    float dt = static_cast<float>(Component::time().delta);
    if (doubleInkButton && doubleInkButton->activeInHierarchy()) {
        // One full bob takes 2 pi, about 6.3 seconds, and speed is its height to either side, not
        // a rate. While the tip shows, the angle runs on but the button is left alone.
        radian += dt;
        if (!PlayerSystem::IsShowDoubleInkTip) {
            doubleInkButton->setLocalPosition(doubleInkButtonPosition +
                                              engine::Vec3{0, 1, 0} * (std::sin(radian) * speed));
        }
    }
    // The shown fill chases the target at 1.45 per second, so going from 0 to 0.5 takes about 0.35
    // seconds. The last step may pass the target by part of a frame's step. A lower target doesn't
    // move the bar back.
    if (smothnessFillAmount < RealyFillAmount) {
        smothnessFillAmount += dt * 1.45f;
        SetFill(goalSliderMaterial, smothnessFillAmount);
    }
    // Any first press ends the guide, one on a dialog or a button included.
    if (guide) {
        auto* input = world().findSystem<engine::input::InputSystem>();
        if (input && input->pointer().pressed) StopGuide();
    }
    // Checked every frame, because the cool-down can make the button pressable again at any time.
    if (!isHintButtonEnabled && hintButton && hintButton->interactable()) {
        hintButton->setInteractable(false);
    }
    // Bars, bobbing and the guide above keep running while drawing is blocked; the timer, the
    // double-ink button and the pointer below all stop.
    if (!PlayerSystem::CanDrawLine) return;

    if (isStartTime) {
        time += dt;
        // Frame times summed in float fall a hair short of whole seconds (240 frames of
        // 1/60 s give 3.999997), which would show each digit a frame late.
        constexpr float kSlack = 1e-4f;
        float elapsed = time + kSlack;
        // Stages are tested from the latest to the earliest, so exactly one applies: at 5.2
        // seconds the tests for failing and for 6 don't hold, and "2" is shown. The flag in each
        // stage makes it fire once, not on every frame.
        if (elapsed >= FailSeconds) {
            // This needs a flag apart from isReloadScene, which stays false when energy has run
            // out. The branch can then be entered again on later frames, and the sound must not
            // repeat.
            if (!isPlayFailed) {
                isPlayFailed = true;
                if (auto* audio = AudioManager::GetInstance()) audio->SoundPlay(AudioClips::Failed);
            }
            if (!isReloadScene) {
                if (PlayerSystem::Energy < 1) {
                    OpenLackEnergyTip();
                    return;
                }
                // Set before the transition starts, so that the frames until the scene changes
                // don't count further failures.
                isReloadScene = true;
                PlayerSystem::CheckFailTimes();
                PlayerSystem::ShowTipFailTimes += 1;
                if (auto* transition = SceneTransitionPanel::GetInstance()) {
                    transition->In(world().sceneBuildIndex(), false);
                }
            }
        } else if (elapsed >= 6) {
            if (!isShowCountDownOne) {
                isShowCountDownOne = true;
                ShowCountDown("1");
                // Decided once, as the last digit appears: the tip is called for when a tenth of
                // the ink or less remains.
                PlayerSystem::IsShowDoubleInkTip = PlayerSystem::PenPercent <= 0.1f;
            }
        } else if (elapsed >= 5) {
            if (!isShowCountDownTwo) {
                isShowCountDownTwo = true;
                ShowCountDown("2");
            }
        } else if (elapsed >= 4) {
            if (!isShowCountDownThree) {
                isShowCountDownThree = true;
                ShowCountDown("3");
            }
        }
    }
    // A true result ends the frame here, so HandlePointer doesn't see that frame's input.
    if (UpdateDoubleInkButton()) return;
    HandlePointer();
}

void GameManager::ShowCountDown(const char* digit) {
    if (!countdown) return;
    // The node is hidden at set-up and again by each time refresh, so it has to be active before
    // the digit and its animation are set.
    if (!countdown->node().activeSelf()) countdown->node().setActive(true);
    countdown->setSprite(levelAtlas, digit);
    if (countdownAnimator) countdownAnimator->setTrigger("Play");
}

void GameManager::PlaceMagnifier(engine::Vec2 finger) {
    auto* camera = engine::render::Camera::main(world());
    // The lens goes to the side away from the finger, so the hand doesn't cover it. A finger
    // exactly at the camera's centre, or to its right, puts it on the left; without a camera it
    // goes right.
    bool right = !camera || finger.x < camera->node().position().x;
    for (engine::Node* lens : {magnifyGlass, magnifyGlassBorder}) {
        auto* layout = lens ? lens->get<engine::ui::RectLayout>() : nullptr;
        if (!layout) continue;
        engine::Vec2 at = layout->anchoredPosition();
        float side = right ? 1.0f : 0.0f;
        layout->setAnchors({side, 1}, {side, 1});
        // The offset must point inwards from whichever edge is the anchor: 120 becomes -120 on the
        // right and 120 on the left. Taking the absolute value first means repeated calls give the
        // same place.
        layout->setAnchoredPosition({right ? -std::abs(at.x) : std::abs(at.x), at.y});
    }
}

void GameManager::OpenLackEnergyTip() {
    UIManager::ShowPanel<TipPanel>({Define::TipType::LackEnergy});
}

void GameManager::OnReloadClick() {
    if (PlayerSystem::IsPassCurrentLevel) return;
    PlayerSystem::CanDrawLine = true;
    PlayerSystem::CheckFailTimes();
    PlayerSystem::ShowTipFailTimes += 1;
    // Energy is only checked here; StartLevel takes the point once the scene loads again. The
    // button is switched off so that a second press can't start another transition.
    if (PlayerSystem::Energy > 0) {
        if (reloadButton) reloadButton->setInteractable(false);
        if (auto* transition = SceneTransitionPanel::GetInstance())
            transition->In(world().sceneName(), false);
    } else {
        OpenLackEnergyTip();
    }
}

void GameManager::OnHomeClick() {
    // After a win, leaving by this button or by the back action does nothing.
    if (PlayerSystem::IsPassCurrentLevel) return;
    PlayerSystem::IsBattleScene = false;
    PlayerSystem::IsShowLastSection = false;
    if (auto* transition = SceneTransitionPanel::GetInstance()) transition->In("LevelMenu", false);
}

void GameManager::PlayerSystem_EventRefreshFillAmount(float fillAmount) {
    // The goal bar stays hidden until the first fill arrives. Only the target is stored here, and
    // onFrame moves the bar towards it.
    if (goalSlider && !goalSlider->activeSelf()) goalSlider->setActive(true);
    RealyFillAmount = fillAmount;
}

void GameManager::PlayerSystem_EventReloadScene() {
    time = 0;
}

void GameManager::PlayerSystem_EventRefreshTime() {
    time = 0;
    // Hides a digit that may be showing, since the time it counted down has been given back.
    if (countdown) countdown->node().setActive(false);
}
