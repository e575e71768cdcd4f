/*
 * Runs one state at a time, playing its clip on the node and moving on when a transition holds.
 * configure stores JSON, onCreate builds states and transitions from it, and onStart checks the
 * names and enters the first state. Each frame then advances the clip and looks at the
 * transitions. Both jumpTo and takeTransitions change state through enter, which resets the clock
 * that stateEnded and onFrame read.
 */
#include "engine/anim/state_machine.h"

#include "engine/anim/clip_loader.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine::anim {

namespace {
// Enough for a chain of quick states in one frame; more means transitions that keep
// holding each other up.
constexpr int kMaxTransitionsPerFrame = 8;
}  // namespace

// Adding a known name changes that state in place, so current_ and the order of states_ stay
// valid. The binding goes with the old clip, and enter makes another when needed.
void StateMachine::addState(std::string name, std::shared_ptr<const Clip> clip, bool loop) {
    if (State* existing = find(name)) {
        existing->clip = std::move(clip);
        existing->loop = loop;
        existing->binding.reset();
        return;
    }
    auto state = std::make_unique<State>();
    state->name = std::move(name);
    state->clip = std::move(clip);
    state->loop = loop;
    states_.push_back(std::move(state));
}

void StateMachine::addTransition(Transition transition) {
    transitions_.push_back(std::move(transition));
}

void StateMachine::resetTrigger(std::string_view name) {
    // Erasing by iterator avoids building a std::string from the view just to name the key.
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

void StateMachine::setBool(std::string_view name, bool value) {
    if (auto it = bools_.find(name); it != bools_.end()) {
        it->second = value;
    } else {
        bools_.emplace(std::string(name), value);
    }
}

bool StateMachine::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    // A flag that was never set reads as false, so a transition asking for false can hold before
    // any setBool.
    return it != bools_.end() && it->second;
}

StateMachine::State* StateMachine::find(std::string_view name) {
    for (auto& s : states_) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

bool StateMachine::stateEnded() const {
    if (!current_) return false;
    if (!current_->clip) return true;
    // elapsed_ is not wrapped for looping states, so once the first pass is over this stays true
    // until the next enter. The tolerance covers rounding in the summed frame times.
    return elapsed_ + 1e-9 >= current_->clip->length;
}

bool StateMachine::jumpTo(std::string_view name) {
    State* state = find(name);
    if (!state) {
        world().log().error("StateMachine on " + node().path() + ": no state named \"" +
                            std::string(name) + "\"");
        return false;
    }
    enter(*state);
    return true;
}

// Restarts the state even when it is already the current one. The first values are written here,
// so they show in the frame of entry. The listener runs last, when the new state is fully set up,
// and may itself call jumpTo.
void StateMachine::enter(State& state) {
    current_ = &state;
    elapsed_ = 0;
    // Time that went by in this frame before entering is not the new state's.
    enteredFrame_ = time().frameCount;
    if (state.clip) {
        if (!state.binding) state.binding = std::make_unique<ClipBinding>(node(), state.clip);
        state.binding->restart();
        state.binding->apply(0);
    }
    if (entered_) entered_(state.name);
}

bool StateMachine::holds(const Transition& t) const {
    bool fromAny = t.from.empty() || t.from == "*";
    // current_ must not be null here; takeTransitions checks it before each round. A transition
    // from any state is refused when it leads to the current one, or it would re-enter that state
    // over and over while its conditions hold. One that names its own state as both from and to is
    // allowed.
    if (fromAny ? t.to == current_->name : t.from != current_->name) return false;
    if (!t.trigger.empty() && !hasTrigger(t.trigger)) return false;
    for (const auto& [name, value] : t.bools) {
        if (getBool(name) != value) return false;
    }
    return !t.onEnd || stateEnded();
}

void StateMachine::takeTransitions() {
    // Each round starts from the state the last one entered. States without a clip have ended at
    // once, so a chain of them joined by onEnd can be crossed in a single frame. After eight moves
    // the rest waits for the next frame.
    for (int taken = 0; current_ && taken < kMaxTransitionsPerFrame; ++taken) {
        const Transition* chosen = nullptr;
        State* next = nullptr;
        for (const Transition& t : transitions_) {
            // One to an unknown state was reported at the start; it never holds.
            if (holds(t) && (next = find(t.to))) {
                chosen = &t;
                break;
            }
        }
        if (!chosen) return;
        // The trigger is used up before enter, so one trigger drives one transition, and a
        // listener that sets it again has it kept for the next round. Nothing is read through
        // chosen after enter, since a listener that adds a transition may move the vector's
        // contents.
        if (!chosen->trigger.empty()) resetTrigger(chosen->trigger);
        enter(*next);
    }
}

void StateMachine::onFrame() {
    if (!current_) return;
    if (time().frameCount != enteredFrame_) {
        // A clip that has played out leaves its last values alone from then on, so code
        // (a tween) may change them while the state lasts.
        bool running = current_->binding && (current_->loop || !stateEnded());
        elapsed_ += (unscaled_ ? time().unscaledDelta : time().delta) * speed_;
        if (running) {
            double length = current_->clip->length;
            bool wrap = current_->loop && length > 0;
            current_->binding->apply(wrap ? std::fmod(elapsed_, length) : elapsed_);
        }
    }
    // Also runs in the frame of entry, where the clock has not moved, so triggers and flags can
    // act at once.
    takeTransitions();
}

void StateMachine::configure(const nlohmann::json& data) {
    // A scene entry over a template replaces only the lists it gives.
    if (!configured_.is_object()) configured_ = nlohmann::json::object();
    for (const char* key : {"states", "transitions"}) {
        // A list is replaced whole, not merged: a scene entry giving only "states" drops the
        // template's states but keeps its transitions.
        if (data.contains(key)) configured_[key] = data[key];
    }
    unscaled_ = data.value("unscaled", unscaled_);
    setSpeed(data.value("speed", speed_));
    initial_ = data.value("initial", initial_);
}

void StateMachine::onCreate() {
    if (!configured_.is_object()) return;
    const nlohmann::json data = std::move(configured_);
    configured_ = nullptr;
    std::string where = "StateMachine on " + node().path();
    auto complain = [&](const std::string& what) { world().log().error(where + ": " + what); };

    if (auto states = data.find("states"); states != data.end()) {
        if (!states->is_array()) complain("\"states\" must be an array");
        // A value of the wrong type has been reported above and is then treated as an empty list.
        for (const auto& s : states->is_array() ? *states : nlohmann::json::array()) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                complain("a state needs a \"name\"; skipped");
                continue;
            }
            std::string name = s["name"].get<std::string>();
            std::shared_ptr<Clip> clip;
            if (auto c = s.find("clip"); c != s.end()) {
                clip = c->is_string()
                           ? loadClip(world().resources(), c->get<std::string>())
                           : parseClip(*c, where + ", state \"" + name + "\"", world().log());
            }
            // A state whose clip is absent or failed to load is still added; it plays nothing and
            // counts as ended on entry.
            addState(name, std::move(clip), s.value("loop", false));
        }
    }
    if (auto list = data.find("transitions"); list != data.end()) {
        if (!list->is_array()) complain("\"transitions\" must be an array");
        for (const auto& t : list->is_array() ? *list : nlohmann::json::array()) {
            // A missing "to" comes back as null, which is not a string, so this one test covers
            // both cases.
            if (!t.is_object() || !t.value("to", nlohmann::json()).is_string()) {
                complain("a transition needs a \"to\"; skipped");
                continue;
            }
            Transition tr;
            tr.from = t.value("from", std::string("*"));
            tr.to = t["to"].get<std::string>();
            tr.trigger = t.value("trigger", std::string());
            tr.onEnd = t.value("onEnd", false);
            if (auto b = t.find("bools"); b != t.end() && b->is_object()) {
                for (auto& [name, value] : b->items()) {
                    if (value.is_boolean()) tr.bools.emplace_back(name, value.get<bool>());
                }
            }
            addTransition(std::move(tr));
        }
    }
}

void StateMachine::onStart() {
    std::string where = "StateMachine on " + node().path();
    // Names are checked here rather than in addTransition, so states and transitions may be added
    // in any order before the start.
    for (const Transition& t : transitions_) {
        for (const std::string& name : {t.from, t.to}) {
            if (!name.empty() && name != "*" && !find(name)) {
                world().log().error(where + ": a transition names the unknown state \"" + name +
                                    "\"");
            }
        }
    }
    // A jumpTo made before the start has already set current_, and the initial state must not
    // override it.
    if (current_ || states_.empty()) return;
    State* first = initial_.empty() ? states_.front().get() : find(initial_);
    if (!first) {
        world().log().error(where + ": no initial state \"" + initial_ + "\"");
        first = states_.front().get();
    }
    enter(*first);
}

}  // namespace engine::anim
