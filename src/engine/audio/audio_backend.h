#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/clip.h"

namespace engine::audio {

// One playing instance of a clip.
using VoiceId = uint64_t;

// Where voices become sound. The audio system keeps the state of every voice (playing,
// paused, position) itself, so a backend only mirrors the commands; that is what lets
// the silent backend stand in for a device without any change in behaviour.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // Gets a clip ready for output (decodes it); false with the reason when it cannot.
    virtual bool prepare(const Clip& clip, std::string* problem) = 0;
    virtual void start(VoiceId voice, const Clip& clip, bool loop, float volume) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
};

// No device: every command is accepted and nothing is heard.
class SilentBackend final : public AudioBackend {
  public:
    std::string_view name() const override { return "silent"; }
    bool prepare(const Clip&, std::string*) override { return true; }
    void start(VoiceId, const Clip&, bool, float) override {}
    void setVolume(VoiceId, float) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void stop(VoiceId) override {}
};

}  // namespace engine::audio
