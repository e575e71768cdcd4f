/*
 * Keeps clips by name and writes one of them at a time onto its node. configure gathers the
 * entries as JSON, onCreate turns them into clips and onStart plays the autoplay one; after that
 * onFrame moves elapsed_ forward and hands the time to the clip's binding. playingClip_ survives a
 * stop, so clipTime still answers afterwards.
 */
#include "engine/anim/clip_player.h"

#include <cmath>

#include "engine/anim/clip_loader.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine::anim {

void ClipPlayer::addClip(std::string name, std::shared_ptr<const Clip> clip) {
    if (!clip) return;
    Named& named = clips_[std::move(name)];
    named.clip = std::move(clip);
    // The old binding was made for the replaced clip; play makes a new one when it finds none.
    named.binding.reset();
    if (playingClip_ == &named) stop();
}

bool ClipPlayer::hasClip(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

bool ClipPlayer::play(std::string_view name, bool loop, std::function<void()> onComplete) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        world().log().error("ClipPlayer on " + node().path() + ": no clip named \"" +
                            std::string(name) + "\"");
        return false;
    }
    Named& named = it->second;
    if (!named.binding) named.binding = std::make_unique<ClipBinding>(node(), named.clip);
    // Map entries stay at their address when others are inserted, so this pointer outlasts later
    // addClip calls.
    playingClip_ = &named;
    current_ = it->first;
    playing_ = true;
    loop_ = loop;
    elapsed_ = 0;
    // Time that went by in this frame before the call is not the clip's.
    startedFrame_ = time().frameCount;
    onComplete_ = std::move(onComplete);
    named.binding->restart();
    named.binding->apply(0);
    return true;
}

void ClipPlayer::stop() {
    playing_ = false;
    onComplete_ = nullptr;
}

double ClipPlayer::clipTime() const {
    if (!playingClip_) return 0;
    double length = playingClip_->clip->length;
    // elapsed_ is not wrapped itself: at 2.5 in a looping clip of length 1 this gives 0.5.
    if (loop_ && length > 0) return std::fmod(elapsed_, length);
    return std::min(elapsed_, length);
}

void ClipPlayer::onFrame() {
    if (!playing_ || time().frameCount == startedFrame_) return;
    elapsed_ += (unscaled_ ? time().unscaledDelta : time().delta) * speed_;
    double length = playingClip_->clip->length;
    if (loop_) {
        playingClip_->binding->apply(length > 0 ? std::fmod(elapsed_, length) : 0);
        return;
    }
    playingClip_->binding->apply(elapsed_);
    // Summed steps can land just short of the end: ten steps of 0.1 give 0.9999999999999999, which
    // the tolerance accepts as 1.
    if (elapsed_ + 1e-9 < length) return;
    playing_ = false;
    // Taken out first: the callback may well play the next clip.
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

void ClipPlayer::configure(const nlohmann::json& data) {
    if (auto c = data.find("clips"); c != data.end()) {
        if (c->is_object()) {
            // A scene entry over a template adds to or replaces the template's clips.
            if (!configured_.is_object()) configured_ = nlohmann::json::object();
            // If the template names "idle" and "open" and the scene gives only "open", "idle"
            // stays and "open" is replaced.
            for (auto& [name, clip] : c->items()) configured_[name] = clip;
        } else {
            world().log().error("ClipPlayer on " + node().path() +
                                ": \"clips\" must map names to clip paths or clips");
        }
    }
    autoplay_ = data.value("play", autoplay_);
    autoplayLoop_ = data.value("loop", autoplayLoop_);
    setSpeed(data.value("speed", speed_));
    unscaled_ = data.value("unscaled", unscaled_);
}

void ClipPlayer::onCreate() {
    if (!configured_.is_object()) return;
    for (auto& [name, entry] : configured_.items()) {
        std::shared_ptr<Clip> clip;
        if (entry.is_string()) {
            clip = loadClip(world().resources(), entry.get<std::string>());
        } else {
            clip = parseClip(entry, "ClipPlayer on " + node().path() + ", clip \"" + name + "\"",
                             world().log());
        }
        // A clip that failed to load is null here, and addClip ignores it.
        addClip(name, std::move(clip));
    }
    configured_ = nullptr;
}

void ClipPlayer::onStart() {
    // A clip that code started before this point keeps playing instead of the autoplay one.
    if (!autoplay_.empty() && !playing_) play(autoplay_, autoplayLoop_);
}

}  // namespace engine::anim
