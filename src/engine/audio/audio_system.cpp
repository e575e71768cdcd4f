/*
 * Keeps the state of every voice and passes the commands on to a backend. Clips come through the
 * clips_ cache, which calls decode to read and prepare a file. play creates a voice, and advance
 * moves its position once a frame and ends it when its clip has run out. The clock here, not the
 * device, decides when a sound is over, so timing is the same with the silent backend.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sdl_mixer_backend.h"
#include "engine/platform/log.h"

namespace engine::audio {

AudioSystem::AudioSystem(Resources& resources, std::unique_ptr<AudioBackend> backend)
    : resources_(resources),
      backend_(backend ? std::move(backend) : std::make_unique<SilentBackend>()),
      clips_(resources, {".ogg", ".wav"},
             [this](const std::filesystem::path& file) { return decode(file); }) {}

AudioSystem::~AudioSystem() {
    for (auto& [id, voice] : voices_) backend_->stop(id);
}

std::unique_ptr<AudioSystem> AudioSystem::withDevice(Resources& resources) {
    std::string problem;
    if (auto device = SdlMixerBackend::open(&problem)) {
        return std::make_unique<AudioSystem>(resources, std::move(device));
    }
    resources.log().warning("no sound: " + problem + "; playing silently");
    return silent(resources);
}

std::unique_ptr<AudioSystem> AudioSystem::silent(Resources& resources) {
    return std::make_unique<AudioSystem>(resources, std::make_unique<SilentBackend>());
}

std::shared_ptr<const Clip> AudioSystem::loadClip(std::string_view path) {
    return clips_.get(path);
}

std::shared_ptr<const Clip> AudioSystem::decode(const std::filesystem::path& file) {
    std::string problem;
    auto format = readClipFormat(file, &problem);
    auto clip = format ? std::make_shared<const Clip>(file, *format, nextClipId_++) : nullptr;
    // Either step can fail and leaves its reason in problem, so one log line serves both. The
    // result is then null.
    if (clip && !backend_->prepare(*clip, &problem)) clip.reset();
    if (!clip) resources_.log().error("bad audio clip " + file.string() + ": " + problem);
    return clip;
}

VoiceId AudioSystem::play(std::shared_ptr<const Clip> clip, bool loop, float volume) {
    // 0 stands for no voice, which is also how AudioPlayer reads it.
    if (!clip) return 0;
    VoiceId id = nextVoice_++;
    Voice& voice = voices_[id];
    // The voice shares ownership of the clip, so the clip outlives the caller's own pointer while
    // it sounds.
    voice.clip = std::move(clip);
    voice.loop = loop;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    backend_->start(id, *voice.clip, loop, voice.volume);
    return id;
}

void AudioSystem::setVolume(VoiceId id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    backend_->setVolume(id, it->second.volume);
}

void AudioSystem::pause(VoiceId id) {
    auto it = voices_.find(id);
    // Only a real change reaches the backend; pausing twice sends one command.
    if (it == voices_.end() || it->second.paused) return;
    it->second.paused = true;
    backend_->pause(id);
}

void AudioSystem::resume(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    backend_->resume(id);
}

void AudioSystem::stop(VoiceId id) {
    // Stopping an unknown or finished id does nothing, so callers may keep old ids.
    if (voices_.erase(id)) backend_->stop(id);
}

bool AudioSystem::isPlaying(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && !it->second.paused;
}

bool AudioSystem::isPaused(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.paused;
}

float AudioSystem::volume(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

double AudioSystem::position(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void AudioSystem::advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        double length = voice.clip->length();
        if (!voice.paused) voice.position += seconds;
        if (voice.position < length) {
            ++it;
        } else if (voice.loop) {
            // Keeps the overshoot so the loop stays in time: at 1.9 in a clip of length 2, a step
            // of 0.3 gives 2.2 and wraps to 0.2. A zero length would make fmod return NaN.
            voice.position = length > 0 ? std::fmod(voice.position, length) : 0;
            ++it;
        } else {
            // The backend is told first, because erasing invalidates the iterator that holds the
            // id.
            backend_->stop(it->first);
            it = voices_.erase(it);
        }
    }
}

void AudioSystem::onLateFrame(World& world) {
    // Unscaled time keeps positions and endings independent of the world's time scale.
    advance(world.time().unscaledDelta);
}

}  // namespace engine::audio
