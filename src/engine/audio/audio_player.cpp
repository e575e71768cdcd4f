/*
 * Controls a single voice in the world's AudioSystem on behalf of a component. play stores the
 * voice id with a weak handle on the system's lifetime, and the other calls go through
 * voiceSystem, which checks both before the raw pointer is used. Clip, loop and volume are kept
 * here and passed on at each play.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine::audio {

AudioPlayer::~AudioPlayer() {
    stop();
}

AudioSystem* AudioPlayer::voiceSystem() const {
    // A non-zero id may belong to a voice that has already finished; the system ignores ids it no
    // longer holds.
    if (voice_ == 0 || systemAlive_.expired()) return nullptr;
    return system_;
}

void AudioPlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* system = voiceSystem()) system->setVolume(voice_, volume_);
}

void AudioPlayer::play() {
    stop();
    AudioSystem* system = world().findSystem<AudioSystem>();
    if (!system || !clip_) return;
    system_ = system;
    systemAlive_ = system->lifetime();
    voice_ = system->play(clip_, loop_, volume_);
}

void AudioPlayer::pause() {
    if (AudioSystem* system = voiceSystem()) system->pause(voice_);
}

void AudioPlayer::resume() {
    AudioSystem* system = voiceSystem();
    // A voice that played through is gone from the system, so this starts the clip over.
    if (system && system->exists(voice_)) {
        system->resume(voice_);
    } else {
        play();
    }
}

void AudioPlayer::stop() {
    if (AudioSystem* system = voiceSystem()) system->stop(voice_);
    voice_ = 0;
}

bool AudioPlayer::isPlaying() const {
    AudioSystem* system = voiceSystem();
    return system && system->isPlaying(voice_);
}

bool AudioPlayer::isPaused() const {
    AudioSystem* system = voiceSystem();
    return system && system->isPaused(voice_);
}

double AudioPlayer::playbackPosition() const {
    AudioSystem* system = voiceSystem();
    return system ? system->position(voice_) : 0;
}

}  // namespace engine::audio
