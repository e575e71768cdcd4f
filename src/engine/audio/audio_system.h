#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"

namespace engine::audio {

// Loads clips and keeps every voice: what it plays, whether it loops, its volume, whether
// it is paused and how far it has got. Playback time is real (unscaled) time, advanced
// once a frame; a voice that does not loop ends when its clip has played through. The
// backend only turns this into sound, so runs without a device (headless, tests) see
// exactly the same voices start, pause and end.
class AudioSystem : public WorldSystem {
  public:
    AudioSystem(Resources& resources, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The sound device; when it cannot be opened (no sound card), one log line ("no
    // sound: <why>; playing silently") and the silent backend instead.
    static std::unique_ptr<AudioSystem> withDevice(Resources& resources);
    // Never touches a device.
    static std::unique_ptr<AudioSystem> silent(Resources& resources);

    std::string_view backendName() const { return backend_->name(); }

    // "Audios/coin" → Audios/coin.ogg or Audios/coin.wav. A missing or unreadable file
    // gives one log line naming it (once per path) and nullptr.
    std::shared_ptr<const Clip> loadClip(std::string_view path);

    // Voices. Ids are never reused; a finished or stopped voice is simply unknown, and
    // every call on an unknown voice does nothing.
    VoiceId play(std::shared_ptr<const Clip> clip, bool loop, float volume);
    void setVolume(VoiceId voice, float volume);
    void pause(VoiceId voice);
    void resume(VoiceId voice);
    void stop(VoiceId voice);
    bool exists(VoiceId voice) const { return voices_.count(voice) != 0; }
    bool isPlaying(VoiceId voice) const;  // exists and not paused
    bool isPaused(VoiceId voice) const;
    float volume(VoiceId voice) const;
    double position(VoiceId voice) const;  // seconds into the clip
    size_t voiceCount() const { return voices_.size(); }

    // Moves every unpaused voice on by `seconds` and ends those that played through.
    void advance(double seconds);
    void onLateFrame(World& world) override;

    // Expires with the system, so that players can tell it is gone.
    std::weak_ptr<void> lifetime() const { return alive_; }

  private:
    struct Voice {
        std::shared_ptr<const Clip> clip;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        double position = 0;
    };
    std::shared_ptr<const Clip> decode(const std::filesystem::path& file);

    Resources& resources_;
    std::unique_ptr<AudioBackend> backend_;
    ResourceCache<const Clip> clips_;
    uint64_t nextClipId_ = 1;
    VoiceId nextVoice_ = 1;
    std::map<VoiceId, Voice> voices_;
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);
};

}  // namespace engine::audio
