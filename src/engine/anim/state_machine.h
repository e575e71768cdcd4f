#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/component.h"

namespace engine::anim {

// When to leave a state for another. Every condition given must hold; a transition from
// "*" (or from nothing named) leaves any state but the one it leads to.
struct Transition {
    std::string from = {};
    std::string to = {};
    std::string trigger = {};                              // set by setTrigger, used up here
    std::vector<std::pair<std::string, bool>> bools = {};  // each must have this value
    bool onEnd = false;  // the state's clip has played to its end (once, when it loops)
};

// States that each play a clip on the node, moved between by named triggers and flags.
// From data:
//   {"type": "StateMachine", "initial": "Hidden", "unscaled": true,
//    "states": [{"name": "Hidden", "clip": "Animations/PanelHidden"},
//               {"name": "Idle", "clip": {...a clip...}, "loop": true}],
//    "transitions": [{"from": "Hidden", "to": "Shown", "trigger": "Show"},
//                    {"from": "Shown", "to": "Idle", "onEnd": true},
//                    {"from": "*", "to": "Hidden", "bools": {"IsOpen": false}}]}
// Transitions are looked at once a frame, in the order given; the first that holds is
// taken, and then the next state's transitions are looked at in the same frame (up to a
// few times, so a loop of always-true transitions cannot hang the frame). A trigger stays
// set until a transition uses it or it is reset.
class StateMachine : public Component {
  public:
    // A state without a clip has ended as soon as it is entered.
    void addState(std::string name, std::shared_ptr<const Clip> clip = nullptr, bool loop = false);
    void addTransition(Transition transition);
    // The state entered on the first frame; the first state added when not set.
    void setInitial(std::string name) { initial_ = std::move(name); }

    void setTrigger(std::string_view name) { triggers_.emplace(name); }
    void resetTrigger(std::string_view name);
    bool hasTrigger(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // Enters a state at once, whatever the transitions say. False for an unknown name.
    bool jumpTo(std::string_view state);
    // Empty until the first state is entered.
    const std::string& state() const { return current_ ? current_->name : noState_; }
    double stateTime() const { return elapsed_; }
    bool stateEnded() const;
    void onStateEntered(std::function<void(const std::string&)> listener) {
        entered_ = std::move(listener);
    }

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    void setUnscaled(bool unscaled) { unscaled_ = unscaled; }

    void configure(const nlohmann::json& data) override;

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    struct State {
        std::string name;
        std::shared_ptr<const Clip> clip;
        bool loop = false;
        std::unique_ptr<ClipBinding> binding;
    };

    State* find(std::string_view name);
    void enter(State& state);
    bool holds(const Transition& t) const;
    void takeTransitions();

    std::vector<std::unique_ptr<State>> states_;
    std::vector<Transition> transitions_;
    std::string initial_;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    State* current_ = nullptr;
    double elapsed_ = 0;
    uint64_t enteredFrame_ = 0;
    std::function<void(const std::string&)> entered_;
    nlohmann::json configured_;
    float speed_ = 1;
    bool unscaled_ = false;
    std::string noState_;
};

}  // namespace engine::anim
