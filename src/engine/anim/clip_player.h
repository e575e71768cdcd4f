#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/component.h"

namespace engine::anim {

// Plays one of several named clips on its node and the children below it.
// From data: {"type": "ClipPlayer", "clips": {"idle": "Animations/ButtonIdle",
// "open": {...a clip...}}, "play": "idle", "loop": true, "speed": 1, "unscaled": false}.
class ClipPlayer : public Component {
  public:
    void addClip(std::string name, std::shared_ptr<const Clip> clip);
    bool hasClip(std::string_view name) const;

    // Starts the clip from its beginning (its first values are set at once). Without
    // `loop`, it holds its last values at the end and then calls `onComplete`. False, with
    // a log line, for a name it does not have.
    bool play(std::string_view name, bool loop = false, std::function<void()> onComplete = {});
    // Leaves the values where they are and calls nothing.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const { return playing_ && current_ == name; }
    // The clip playing or played last; empty before the first.
    const std::string& current() const { return current_; }
    // Seconds into the current clip (within the pass, when it loops).
    double clipTime() const;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    bool unscaled() const { return unscaled_; }
    void setUnscaled(bool unscaled) { unscaled_ = unscaled; }

    void configure(const nlohmann::json& data) override;

  protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    struct Named {
        std::shared_ptr<const Clip> clip;
        std::unique_ptr<ClipBinding> binding;  // made on first play, when the tree is built
    };

    std::map<std::string, Named, std::less<>> clips_;
    nlohmann::json configured_;  // name -> path or clip, loaded in onCreate
    std::string autoplay_;
    bool autoplayLoop_ = false;

    Named* playingClip_ = nullptr;
    std::string current_;
    bool playing_ = false;
    bool loop_ = false;
    double elapsed_ = 0;
    uint64_t startedFrame_ = 0;
    std::function<void()> onComplete_;
    float speed_ = 1;
    bool unscaled_ = false;
};

}  // namespace engine::anim
