#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip.h"
#include "engine/core/component.h"

namespace engine::audio {

class AudioSystem;

// Plays one clip on its object, through the world's audio system: once or looped, at a
// volume, with pause, resume and stop. Its sound stops when the object is switched off
// or destroyed.
class AudioPlayer : public Component {
  public:
    AudioPlayer() = default;
    ~AudioPlayer() override;

    void setClip(std::shared_ptr<const Clip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const Clip>& clip() const { return clip_; }
    double clipLength() const { return clip_ ? clip_->length() : 0; }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // 0..1; applies at once to what is playing.
    void setVolume(float volume);
    float volume() const { return volume_; }

    // From the start of the clip, replacing what this player was playing. Without a
    // clip or an audio system in the world, nothing plays.
    void play();
    void pause();
    // Continues a paused clip, starts one that is not playing, leaves a playing one be.
    void resume();
    void stop();
    bool isPlaying() const;  // started, not paused, not yet played through
    bool isPaused() const;
    double playbackPosition() const;
    // The voice in the audio system, 0 when nothing has been started.
    VoiceId voice() const { return voice_; }

  protected:
    void onDisable() override { stop(); }

  private:
    // The system the current voice plays on, while both still exist.
    AudioSystem* voiceSystem() const;

    std::shared_ptr<const Clip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    AudioSystem* system_ = nullptr;
    std::weak_ptr<void> systemAlive_;
    VoiceId voice_ = 0;
};

}  // namespace engine::audio
