/*
 * Turns the pointer's state for a frame into press, drag and click calls on the controls under it.
 * Each frame hit-tests once, then runs a press through begin, track and finish, several of which
 * can happen in the same frame. Targets are kept as node references and looked up again before
 * each call, because a handler may destroy or disable the node it runs on. The selected control
 * outlives the press until the next frame begins.
 */
#include "engine/ui/ui_input.h"

#include "engine/input/input_system.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/hit_test.h"

namespace engine::ui {

namespace {

bool usable(const Node* node) {
    return node && !node->isDestroyed() && node->activeInHierarchy();
}

// The node's pointer handler when it is a live component.
PointerHandler* handlerOn(const Node* node) {
    if (!usable(node)) return nullptr;
    auto* handler = node->get<PointerHandler>();
    // The cast gives null when the node has no handler, so the check below covers that case too.
    auto* component = dynamic_cast<Component*>(handler);
    return component && component->isActiveAndEnabled() ? handler : nullptr;
}

Node* findHandler(Node* from, bool drags) {
    for (Node* n = from; n; n = n->parent()) {
        // The nearest node upwards wins, separately for presses and drags: a button inside a
        // scroll view takes the press while the view takes the drag.
        if (auto* h = handlerOn(n); h && (drags ? h->takesDrags() : h->takesPresses())) return n;
    }
    return nullptr;
}

// The other live controls on the node that take presses: they hear the click as well
// (a list entry's toggle and the entry's click report share a node), while the press
// itself stays with the first.
void clickOthers(const Node* node, const PointerHandler* first, const PointerEventData& e) {
    if (!usable(node)) return;
    for (Component* c : node->allComponents()) {
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || h == first || !h->takesPresses() || c->isDestroyed() ||
            !c->isActiveAndEnabled()) {
            continue;
        }
        h->pointerClick(e);
        // The click just delivered may have destroyed or hidden the node, so its remaining
        // components are not called.
        if (!usable(node)) return;
    }
}

bool within(const Node* hit, const Node* target) {
    return hit && target && (hit == target || hit->isDescendantOf(target));
}

}  // namespace

Node* UiInput::selectedControl() const {
    Node* n = selected_.get();
    return n && !n->isDestroyed() ? n : nullptr;
}

Node* UiInput::pointerTarget() const {
    Node* n = hit_.get();
    return usable(n) ? n : nullptr;
}

void UiInput::reset() {
    hit_ = {};
    selected_ = {};
    pressActive_ = false;
    pressTarget_ = {};
    dragTarget_ = {};
    dragging_ = false;
}

PointerEventData UiInput::eventData(const input::PointerState& p, const UiHit& hit) const {
    return {p.screen, pressScreen_, p.screen - lastScreen_, pressScale_, hit.node};
}

void UiInput::onFrameBegin(World& world) {
    auto* input = world.findSystem<input::InputSystem>();
    auto* canvases = world.findSystem<CanvasSystem>();
    if (!input || !canvases) {
        reset();
        return;
    }
    // Cleared here and not in finish, so components updating in the release frame still see which
    // control was pressed.
    if (!pressActive_) selected_ = {};
    canvases->refreshLayout();
    const input::PointerState& p = input->pointer();
    UiHit hit = hitTest(*canvases, p.screen);
    hit_ = hit.node ? hit.node->ref() : NodeRef{};

    // A frame may hold the end of one press and the start (or all) of the next.
    if (pressActive_ && p.released) {
        // Track first, so the drag and the inside flag reflect the release position before finish
        // decides on a click.
        track(p, hit);
        finish(p, hit);
    }
    if (p.pressed) begin(p, hit);
    if (pressActive_) track(p, hit);
    // Also ends a press that began in this same frame and is no longer held.
    if (pressActive_ && !p.held) finish(p, hit);
    lastScreen_ = p.screen;
}

void UiInput::begin(const input::PointerState& p, const UiHit& hit) {
    pressActive_ = true;
    pressScreen_ = p.screen;
    // Makes the movement in the press events zero instead of the jump from the last frame's
    // position.
    lastScreen_ = p.screen;
    pressScale_ = hit.node ? hit.view.scale : 1;
    Node* press = findHandler(hit.node, false);
    Node* drag = findHandler(hit.node, true);
    pressTarget_ = press ? press->ref() : NodeRef{};
    dragTarget_ = drag ? drag->ref() : NodeRef{};
    selected_ = pressTarget_;
    dragging_ = false;
    clickEligible_ = true;
    inside_ = press != nullptr;

    PointerEventData e = eventData(p, hit);
    if (auto* h = handlerOn(pressTarget_.get())) h->pointerDown(e);
    if (auto* h = handlerOn(dragTarget_.get())) h->dragPressed(e);
}

void UiInput::track(const input::PointerState& p, const UiHit& hit) {
    PointerEventData e = eventData(p, hit);
    if (auto* h = handlerOn(dragTarget_.get())) {
        // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10
        // away. A threshold of 0 starts the drag in the press frame. Once started, the drag rules
        // out the click, even if the pointer returns.
        if (!dragging_ && distance(p.screen, pressScreen_) >= dragThreshold_) {
            dragging_ = true;
            clickEligible_ = false;
            h->dragBegin(e);
        }
        if (dragging_ && p.screen != lastScreen_) {
            // Looked up again because dragBegin may have disabled the handler.
            if (auto* still = handlerOn(dragTarget_.get())) still->drag(e);
        }
    }
    Node* target = pressTarget_.get();
    bool now = within(hit.node, target);
    // Enter and exit are sent on a change only; begin sets inside_ beforehand, so pointerDown is
    // not followed by an extra enter.
    if (now != inside_) {
        inside_ = now;
        if (auto* h = handlerOn(target)) now ? h->pointerEnter(e) : h->pointerExit(e);
    }
}

void UiInput::finish(const input::PointerState& p, const UiHit& hit) {
    PointerEventData e = eventData(p, hit);
    if (auto* h = handlerOn(pressTarget_.get())) {
        h->pointerUp(e);
        // A click needs a release over the pressed control or something below it, and no drag
        // since the press.
        if (clickEligible_ && inside_) {
            if (auto* still = handlerOn(pressTarget_.get())) {
                still->pointerClick(e);
                clickOthers(pressTarget_.get(), still, e);
            }
        }
    }
    if (dragging_) {
        if (auto* h = handlerOn(dragTarget_.get())) h->dragEnd(e);
    }
    pressActive_ = false;
    dragging_ = false;
    pressTarget_ = {};
    dragTarget_ = {};
}

}  // namespace engine::ui
