#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine::audio {

// The machine's sound device through SDL_mixer. Every clip is decoded whole into a
// chunk and each voice takes one of a fixed set of mixing channels; music is a looped
// voice like any other. SDL_mixer's device is process-wide, so only one of these should
// be open at a time.
class SdlMixerBackend final : public AudioBackend {
  public:
    // Opens the default output device; nullptr with the reason when there is none.
    static std::unique_ptr<SdlMixerBackend> open(std::string* problem);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view name() const override { return "SDL_mixer"; }
    bool prepare(const Clip& clip, std::string* problem) override;
    void start(VoiceId voice, const Clip& clip, bool loop, float volume) override;
    void setVolume(VoiceId voice, float volume) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;

  private:
    SdlMixerBackend(int channelCount);
    // The channel the voice still holds, or -1: a channel whose sound ended may have
    // been handed to another voice since.
    int channelOf(VoiceId voice) const;

    std::map<uint64_t, Mix_Chunk*> chunks_;  // by clip id
    std::map<VoiceId, int> channels_;
    std::vector<VoiceId> owners_;  // by channel
};

}  // namespace engine::audio
