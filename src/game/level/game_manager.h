#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/config/records.h"

namespace engine {
class Node;
namespace render {
class Camera;
class Drawable;
class LineStrip;
class Material;
class SpriteView;
}  // namespace render
namespace ui {
class Text;
class Image;
}  // namespace ui
namespace anim {
class StateMachine;
}
}  // namespace engine

class ButtonEffect;
class TrignometricRotation;

// Runs one attempt at a level: prepares the scene when it starts, spends the energy,
// keeps the no-progress timer with its countdown, fills the goal bar, and turns the
// finger into strokes that spend ink (game_manager_lines.cpp).
class GameManager : public engine::Component {
  public:
    static GameManager* Instance;

    // Seconds without water reaching the glass after which the attempt fails.
    static constexpr float FailSeconds = 7;
    // Points of a stroke are further apart than this.
    static constexpr float MinPointDistance = 0.14f;
    // Each segment of a finished stroke collides as a box this high, on a node scaled by
    // the factor: the thinnest thing water meets, which its top speed is set against.
    static constexpr float LineColliderHeight = 0.1f;
    static constexpr float LineColliderScaleY = 0.5f;

    // --- scene references (found when the controller wakes) ---------------------------
    engine::ui::Text* title = nullptr;
    engine::Node* goalSlider = nullptr;
    std::shared_ptr<engine::render::Material> goalSliderMaterial;
    engine::render::LineStrip* lineCreator = nullptr;
    engine::Node* pencil = nullptr;
    TrignometricRotation* trignometricRotation = nullptr;
    engine::render::SpriteView* pencilSprite = nullptr;
    engine::Node* magnifyGlass = nullptr;
    engine::Node* magnifyGlassBorder = nullptr;
    engine::Node* slider = nullptr;
    engine::render::SpriteView* penSlider = nullptr;
    std::shared_ptr<engine::render::Material> inkBar;
    engine::Node* doubleInkSlider = nullptr;
    std::shared_ptr<engine::render::Material> doubleInkSliderMaterial;
    engine::Node* doubleNum = nullptr;
    std::vector<engine::Node*> standards;
    engine::Node* hardSlider = nullptr;
    engine::Node* doubleInkButton = nullptr;
    engine::anim::StateMachine* doubleInkAnimator = nullptr;
    ButtonEffect* hintButton = nullptr;
    engine::ui::Image* hintButtonImage = nullptr;
    engine::Node* freeHint = nullptr;
    engine::ui::Text* freeHintCount = nullptr;
    engine::Node* finger = nullptr;
    engine::ui::Image* countdown = nullptr;
    engine::anim::StateMachine* countdownAnimator = nullptr;
    engine::render::SpriteView* background = nullptr;
    ButtonEffect* reloadButton = nullptr;
    ButtonEffect* homeButton = nullptr;

    // --- objects found by tag when the level starts ----------------------------------
    std::vector<engine::Node*> waterTap;
    engine::Node* glass = nullptr;
    std::vector<engine::Node*> hints;
    std::vector<engine::Node*> activities;
    std::vector<engine::Node*> obstacles;

    // --- attempt state ----------------------------------------------------------------
    ServerBase::Config::Item penItem;
    ServerBase::Config::Level level;
    engine::Color lineColor = engine::Color::black();
    std::shared_ptr<engine::render::Material> lineMaterial;
    std::string linePrefab = "Prefabs/Line";
    std::string levelAtlas = "Level";

    engine::NodeRef activeLine;
    engine::NodeRef activeLineCollider;
    float activeLineLength = 0;
    engine::Vec3 lastMousePosition;
    bool canCreate = false;
    bool allowDrawing = true;
    int clickCount = 0;
    bool isPlayPencilWritingOnPaper = false;
    bool isPlayHideStar1 = false;
    bool isPlayHideStar2 = false;

    float time = 0;
    bool isStartTime = false;
    bool isReloadScene = false;
    bool isPlayFailed = false;
    bool isShowCountDownThree = false;
    bool isShowCountDownTwo = false;
    bool isShowCountDownOne = false;
    float smothnessFillAmount = 0;
    float RealyFillAmount = 0;
    engine::Vec3 doubleInkButtonPosition{1.1f, 3.1f, 11};
    float radian = 0;
    float speed = 0.05f;
    bool isShowGuide = true;
    engine::NodeRef guide;
    std::vector<engine::NodeRef> lineList;

    // --- buttons ------------------------------------------------------------------------
    void OnReloadClick();
    void OnHomeClick();

    // --- hints, guide and double ink (game_manager_hints.cpp) ------------------------------
    // Where the guide hand starts (camera space) and the fingertip's end of the stroke
    // it shows (world) when the level has no hint drawing to trace; one pass of the hand
    // takes GuideLoopSeconds.
    static constexpr engine::Vec3 GuideStartPosition{-1.83f, 0.49f, 10};
    static constexpr engine::Vec2 GuideEndPosition{-0.52f, -0.47f};
    static constexpr double GuideMoveSeconds = 1;
    static constexpr double GuideFadeSeconds = 0.4;
    static constexpr double GuideLoopSeconds = 2.5;
    // The double-ink bar holds this many bars of ink.
    static constexpr float DoubleInkFactor = 1.8f;

    // A star mark on the double-ink bar: its local x and the drawing order that keeps it
    // above the half it marks.
    struct StarMark {
        float x = 0;
        int order = 0;
    };
    static StarMark DoubleInkStarMark(int percent);

    // Whether the hint button takes presses: off once this attempt's hint is shown.
    bool isHintButtonEnabled = true;
    // This attempt's hint drawing is on screen.
    bool isHintShown = false;

    void OnHintClick();
    void ShowFreeHintTimes();
    engine::Routine ShowGuide();
    // The stroke the hand draws, in world units: the first hint drawing's first and last
    // points, so the hand traces the answer shown under it.
    std::pair<engine::Vec2, engine::Vec2> GuideStroke() const;
    // Where the double-ink offer rests (camera space): the first of a few places in the top
    // of the view that covers no tap, so the offer never hides where the water comes from.
    engine::Vec3 DoubleInkRestPosition() const;
    // Ends the guide for good: the first press of the attempt does it.
    void StopGuide();

    // --- drawing ------------------------------------------------------------------------
    void UpdateLine(engine::Vec2 point);
    void AddCollider();
    void CloseBubble();
    // Makes every registered stroke kinematic and takes it out of the simulation.
    void StopAllPhysics();

    // --- change event handlers ------------------------------------------------------------
    void PlayerSystem_EventRefreshFillAmount(float fillAmount);
    void PlayerSystem_EventShowHint(bool isShow);
    void PlayerSystem_EventReloadScene();
    void PlayerSystem_EventSetHintButtonEnabled(bool enabled);
    void PlayerSystem_EventRefreshDoubleInk();
    void PlayerSystem_EventRefreshTime();

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    void FindSceneReferences();
    void StartLevel();
    void FitCamera();
    void PrepareTaps();
    void PrepareGlass();
    void PrepareObjects();
    void PreparePencil();
    void UpdateTimer();
    // The double-ink offer at level start: the finger or the button's attention
    // animation, and whether the button shows at all.
    void ShowDoubleInkOffer();
    // Each frame while the offer shows: true when a press took the button (the frame
    // ends there); the offer goes away once ink is spent.
    bool UpdateDoubleInkButton();
    // The ink bar as two halves side by side, the double half on the right.
    void LayOutDoubleInkBar();
    bool isDoubleInkBar = false;
    void ShowCountDown(const char* digit);
    void OpenLackEnergyTip();
    // Puts the lens in the top corner away from the finger, so it never covers the
    // place being drawn (nor, mostly, the taps that the stroke starts under).
    void PlaceMagnifier(engine::Vec2 finger);

    // Pointer handling of a frame (game_manager_lines.cpp).
    void HandlePointer();
    void OnPointerPressed();
    void OnPointerHeld(engine::Vec2 p);
    void OnPointerReleased();
    void SpendInk(float distance);
    void UpdateStarMarks();
    void HideStarMark(engine::Node* mark);
    void ReleaseWater();
    engine::Vec2 PointerWorld() const;
    void SetPencilActive(bool active);
    static void SetActive(engine::Node* node, bool active);
};
