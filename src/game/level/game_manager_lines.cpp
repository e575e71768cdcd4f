// The level controller's drawing: the finger makes a stroke, the stroke spends ink and
// becomes a body when the finger lifts, and the first stroke opens the taps.

#include <cmath>
#include <numbers>

#include "engine/anim/state_machine.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_strip.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/builders.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_input.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/layers.h"
#include "game/level/level_rules.h"
#include "game/level/trignometric.h"
#include "game/services/audio_manager.h"
#include "game/services/mdebug.h"

namespace {

using engine::physics::Body;
using engine::physics::BodyType;

// Starting and stopping the drawing sound both go through this one name, so the stop on release
// matches the sound that was started.
constexpr const char* kPencilSound = AudioClips::Pencil;
// Strokes tint the pencil's material with this grey: the default pencil draws grey, a
// coloured pencil a darker shade of its own lead colour (the material's base colour).
constexpr engine::Color kStrokeGrey{149 / 255.0f, 149 / 255.0f, 149 / 255.0f, 1};

// Null when the world has no physics system, so callers check the result before using it.
engine::physics::PhysicsWorld* Physics(const engine::World& world) {
    return world.findSystem<engine::physics::PhysicsWorld>();
}

// Without a physics system nothing counts as blocked, and drawing is then possible everywhere.
bool SomethingAt(const engine::World& world, engine::Vec2 p) {
    auto* physics = Physics(world);
    return physics && !physics->overlapPoint(p).empty();
}

}  // namespace

// Falls back to a default point when there is no input system, which a caller cannot tell from a
// real pointer position.
engine::Vec2 GameManager::PointerWorld() const {
    auto* input = world().findSystem<engine::input::InputSystem>();
    return input ? input->pointer().world : engine::Vec2{};
}

void GameManager::SetPencilActive(bool active) {
    SetActive(pencil, active);
}

// Press, hold and release are exclusive branches, so the frame of the press creates the line but
// adds no point; points come from later held frames. A release still finishes the stroke when the
// ink has run out, because only the held branch looks at PenPercent.
void GameManager::HandlePointer() {
    auto* input = world().findSystem<engine::input::InputSystem>();
    if (!input) return;
    const engine::input::PointerState& pointer = input->pointer();
    if (PlayerSystem::PenPercent <= 0.01f || !pointer.held) SetPencilActive(false);

    engine::Vec2 p = pointer.world;
    if (pointer.pressed) {
        OnPointerPressed();
        // A tap shorter than a frame goes down and up together: finish it at once.
        if (pointer.released) OnPointerReleased();
    } else if (pointer.held) {
        if (allowDrawing && PlayerSystem::PenPercent > 0) OnPointerHeld(p);
    } else if (pointer.released) {
        OnPointerReleased();
    }
    // Stored last, so that OnPointerHeld sees the previous frame's position. It is updated on the
    // press frame too, which makes the first held frame measure from where the finger went down
    // instead of from the previous stroke.
    lastMousePosition = {p.x, p.y, 0};
}

void GameManager::OnPointerPressed() {
    if (guide) StopGuide();
    auto* ui = world().findSystem<engine::ui::UiInput>();
    // A press that lands on a control turns drawing off for the drag that follows, not just for
    // this frame: the held and released handlers both check allowDrawing, and the next press
    // decides again.
    if (ui && ui->selectedControl()) {
        allowDrawing = false;
        MDebug::Log("cant draw");
        return;
    }
    allowDrawing = true;
    engine::Node* parent = lineCreator ? &lineCreator->node() : nullptr;
    engine::Node* line = world().instantiate(linePrefab, parent);
    if (!line) return;
    activeLine = line->ref();
    auto* strip = line->get<engine::render::LineStrip>();
    if (!strip) strip = line->add<engine::render::LineStrip>();
    // UpdateLine takes a count of zero to mean that the stroke has not begun, so points that came
    // with the prefab must go first.
    strip->clearPoints();
    strip->setWorldSpace(true);
    strip->setWidths(0.1f, 0.1f);
    std::string material = "Materials/" + penItem.gameIcon;
    if (auto* renderer = world().findSystem<engine::render::Renderer>()) {
        if (auto shared = renderer->materials().get(material)) {
            shared->setColor(engine::render::Material::kColor, kStrokeGrey);
            strip->setMaterial(shared);
        }
    } else {
        // With no renderer there is no material to tint, so the strip gets just the path.
        strip->setMaterialPath(material);
    }
    MDebug::Log("draw");
}

void GameManager::OnPointerHeld(engine::Vec2 p) {
    bool blocked = SomethingAt(world(), p);
    engine::Vec2 last = lastMousePosition.xy();
    if (p == last) {
        if (trignometricRotation) trignometricRotation->setEnabled(false);
    } else if (!blocked) {
        if (pencil) {
            SetPencilActive(true);
            pencil->setPosition({last.x, last.y, 0});
        }
        // canCreate still holds the result of an earlier UpdateLine, since that runs at the end of
        // this method. While it is true an obstacle cuts the finger off from the stroke, and its
        // travel costs nothing.
        if (!canCreate) {
            float d = engine::distance(last, p);
            if (!isPlayPencilWritingOnPaper) {
                isPlayPencilWritingOnPaper = true;
                if (auto* audio = AudioManager::GetInstance()) audio->SoundPlay(kPencilSound, true);
            }
            if (trignometricRotation) trignometricRotation->setEnabled(true);
            SpendInk(d);
            UpdateStarMarks();
        }
    }
    UpdateLine(p);
}

// PenPercent is a fraction from 1 down, and the capacity is the finger travel a full bar pays for:
// with a capacity of 10, a move of 0.5 takes 0.05 off. A capacity of zero or less spends nothing,
// which also avoids the division.
void GameManager::SpendInk(float d) {
    bool doubleInk = PlayerSystem::IsDoubleInk;
    float capacity = LevelRules::InkCapacity(penItem.buff, level.coefficient, doubleInk);
    MDebug::Log("难度系数" + std::to_string(capacity));
    if (capacity <= 0) return;
    PlayerSystem::PenPercent -= d / capacity;
    float ink = PlayerSystem::PenPercent;
    if (!doubleInk) {
        if (inkBar) inkBar->setFloat("_Fill", ink);
        return;
    }
    // With double ink one fraction drives two bars: the upper half of the ink is shown on the
    // double bar and the lower half on the normal one. Ink of 0.75 fills the double bar to 0.5,
    // and ink of 0.25 fills the normal bar to 0.5.
    if (ink >= 0.5f) {
        if (doubleInkSliderMaterial) doubleInkSliderMaterial->setFloat("_Fill", 2 * ink - 1);
    } else {
        if (inkBar) inkBar->setFloat("_Fill", 2 * ink);
        if (doubleNum && doubleNum->activeSelf()) doubleNum->setActive(false);
    }
}

// The level's thresholds are percentages, hence the factor of 100. With twoStar at 30 and
// threeStar at 60, ink of 0.59 lowers the rating to two stars and ink of 0.29 to one. The flags
// let each mark's animation start only once, although this runs on every frame that spends ink.
void GameManager::UpdateStarMarks() {
    float ink = PlayerSystem::PenPercent * 100;
    if (ink < level.twoStar) {
        if (!isPlayHideStar1) {
            isPlayHideStar1 = true;
            PlayerSystem::CurrentLevelStars = 1;
            HideStarMark(standards.size() > 0 ? standards[0] : nullptr);
        }
    } else if (ink < level.threeStar && !isPlayHideStar2) {
        isPlayHideStar2 = true;
        PlayerSystem::CurrentLevelStars = 2;
        HideStarMark(standards.size() > 1 ? standards[1] : nullptr);
    }
}

void GameManager::HideStarMark(engine::Node* mark) {
    if (!mark) return;
    namespace tw = engine::tween;
    auto* tweens = world().findSystem<tw::TweenSystem>();
    if (!tweens) {
        mark->setLocalScale({0, 0, 0});
        return;
    }
    // From the mark's own scale: on the double-ink bar it is widened against the bar.
    engine::Vec2 rest = mark->localScale().xy();
    // The mark swells to 1.2 times its size, then shrinks to nothing, 0.3 seconds in all.
    tweens->play(tw::Sequence()
                     .append(tw::scale(*mark, rest * 1.2f, 0.1))
                     .append(tw::scale(*mark, engine::Vec2{0, 0}, 0.2)));
}

// Grows the active stroke towards the finger. The stroke has no colliders until AddCollider runs,
// so it cannot block itself while it is being drawn.
void GameManager::UpdateLine(engine::Vec2 point) {
    engine::Node* line = activeLine.get();
    auto* strip = line ? line->get<engine::render::LineStrip>() : nullptr;
    if (!strip) return;
    if (strip->pointCount() == 0) {
        // A stroke cannot begin inside a body: it stays empty until the finger reaches a free
        // spot.
        if (!SomethingAt(world(), point)) strip->addPoint(point);
        return;
    }
    engine::Vec2 last = strip->points().back();
    float distance = engine::distance(last, point);
    if (distance <= MinPointDistance) return;
    auto* physics = Physics(world());
    // The whole span is tested, not just its end, so a fast finger cannot jump the stroke across a
    // thin body. lineCreator shows the blocked span instead, and the stroke goes on once a
    // straight line from its last point to the finger is clear.
    if (physics && physics->rayCast(last, point)) {
        canCreate = true;
        if (lineCreator) {
            lineCreator->setEnabled(true);
            lineCreator->setPoints({last, point});
        }
        return;
    }
    canCreate = false;
    activeLineLength += distance;
    if (lineCreator) lineCreator->setEnabled(false);
    strip->addPoint(point);
    if (activeLineLength > 0) {
        PlaceMagnifier(point);
        SetActive(magnifyGlass, true);
        SetActive(magnifyGlassBorder, true);
    }
}

// Turns the stroke into a body and resets the drawing state. A mere tap has no length: AddCollider
// destroys its line, and the early return keeps it from opening the taps.
void GameManager::OnPointerReleased() {
    if (!allowDrawing || !activeLine) return;
    canCreate = false;
    // UpdateDoubleInkButton ignores presses while this flag is set, so clearing it lets the offer
    // be pressed again.
    PlayerSystem::IsClickDoubleInkButton = false;
    if (auto* audio = AudioManager::GetInstance()) audio->SoundStop(kPencilSound);
    isPlayPencilWritingOnPaper = false;

    // Must come before activeLine is cleared, because AddCollider finds the stroke through it.
    AddCollider();
    float length = activeLineLength;
    activeLine = {};
    if (length <= 0) return;
    activeLineLength = 0;
    if (clickCount == 0) ReleaseWater();
    SetPencilActive(false);
    SetActive(magnifyGlass, false);
    SetActive(magnifyGlassBorder, false);
}

// Gives the stroke one box for each pair of neighbouring points, then a body on the line node that
// carries them. A line with fewer than two points has no segment and is destroyed.
void GameManager::AddCollider() {
    if (lineCreator) lineCreator->setEnabled(false);
    engine::Node* line = activeLine.get();
    if (!line) return;
    auto* strip = line->get<engine::render::LineStrip>();
    if (!strip || strip->pointCount() <= 1) {
        line->destroy();
        return;
    }
    const auto& points = strip->points();
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vec2 a = points[i - 1], b = points[i];
        engine::Vec2 along = b - a;
        engine::Node* segment = world().createNode("Collider", line);
        // The box sits at the segment's middle and is turned along it. From (0, 0) to (0.3, 0.3)
        // that is a centre of (0.15, 0.15), a turn of 45 degrees and a length of about 0.42.
        segment->setPosition({(a + b) * 0.5f, 0});
        segment->setRotation(std::atan2(along.y, along.x) * 180.0f / std::numbers::pi_v<float>);
        segment->setLocalScale({1, LineColliderScaleY, 1});
        segment->setLayer(GameLayer::Line);
        auto box = std::make_unique<engine::physics::BoxCollider>();
        box->setShape({}, {along.length(), LineColliderHeight}, 0);
        segment->attach(std::move(box), "BoxCollider");
        activeLineCollider = segment->ref();
    }
    // From now on the stroke moves with its body: keep its points in the stroke's own
    // space so the drawing follows the fall.
    std::vector<engine::Vec2> local;
    // points refers to the strip's own list, so the converted points are gathered in a separate
    // vector before setPoints replaces that list.
    local.reserve(points.size());
    for (engine::Vec2 p : points) local.push_back(line->inverseTransformPoint(p));
    strip->setPoints(std::move(local));
    strip->setWorldSpace(false);
    auto* body = line->get<Body>();
    if (!body) body = line->add<Body>();
    body->setType(BodyType::Dynamic);
    body->setInterpolate(true);
    // Strokes are heavy so the water cannot push them around; the weight follows the
    // stroke's own size.
    body->setFixedMass(0);
    // Read between the two setFixedMass calls and after the boxes are attached, so that the factor
    // of 500 applies to the mass of the finished shape and not to a mass fixed earlier.
    float automatic = body->mass();
    body->setFixedMass(500 * automatic);
}

// Runs once per attempt, on the first stroke with any length: clickCount becomes 1 at the end and
// OnPointerReleased calls this only while it is 0.
void GameManager::ReleaseWater() {
    time = 0;
    isStartTime = true;
    if (glass) {
        if (auto* body = glass->get<Body>()) body->setType(BodyType::Dynamic);
    }
    for (engine::Node* activity : activities) {
        if (auto* body = activity->get<Body>()) body->setType(BodyType::Dynamic);
    }
    namespace tw = engine::tween;
    auto* tweens = world().findSystem<tw::TweenSystem>();
    for (engine::Node* tap : waterTap) {
        for (auto [path, angle] :
             {std::pair{"Bubble/Left", -30.0f}, std::pair{"Bubble/Right", 30.0f}}) {
            engine::Node* half = tap->find(path);
            if (!half) continue;
            float from = half->localRotation();
            // From 350 to a target of 30 the difference is -320, which the remainder turns into
            // 40, so the half turns to 390 instead of going almost all the way back.
            float to = from + std::remainder(angle - from, 360.0f);  // the shortest way round
            if (tweens) {
                tweens->play(tw::rotateLocal(*half, to, 0.5));
            } else {
                half->setLocalRotation(to);
            }
        }
    }
    // Delayed so that the halves can finish their half-second turn first.
    callAfter(2, [this] { CloseBubble(); });
    clickCount = 1;
}

// Enables the animator on each tap's bubble, the parent of the two halves; taps without a bubble
// or an animator are skipped.
void GameManager::CloseBubble() {
    for (engine::Node* tap : waterTap) {
        engine::Node* bubble = tap->find("Bubble");
        auto* animator = bubble ? bubble->get<engine::anim::StateMachine>() : nullptr;
        if (animator) animator->setEnabled(true);
    }
}

// The list holds references, so strokes destroyed in the meantime come back as null and are passed
// over.
void GameManager::StopAllPhysics() {
    for (const engine::NodeRef& ref : lineList) {
        engine::Node* line = ref.get();
        auto* body = line ? line->get<Body>() : nullptr;
        if (!body) continue;
        body->setType(BodyType::Kinematic);
        body->setSimulated(false);
    }
}
