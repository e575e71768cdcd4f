#include "game/services/audio_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/core/player_system.h"
#include "game/services/service_object.h"

using engine::audio::AudioPlayer;
using engine::audio::AudioSystem;
using engine::audio::Clip;

AudioManager* AudioManager::Instance = nullptr;

AudioManager* AudioManager::GetInstance() {
    return GetOrCreateService(Instance, "AudioManager");
}

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() {
    // A silent system of our own must not stay registered with the world after us.
    if (ownAudio) world().removeSystem(ownAudio.get());
}

void AudioManager::onCreate() {
    Instance = this;
}

void AudioManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

AudioSystem& AudioManager::Audio() {
    if (auto* system = world().findSystem<AudioSystem>()) return *system;
    // No audio in this world (a test that did not ask for any): play silently, so
    // sounds still start, end and fade as they would with a device.
    ownAudio = AudioSystem::silent(world().resources());
    world().addSystem(ownAudio.get());
    return *ownAudio;
}

std::shared_ptr<const Clip> AudioManager::GetResAudioClip(const std::string& name) {
    return Audio().loadClip(ResourcePath + name);
}

// --- effects ---------------------------------------------------------------------------

void AudioManager::SoundPlay(const std::string& audioname, bool isLoop) {
    if (PlayerSystem::IsSoundOff) return;
    auto clip = GetResAudioClip(audioname);
    if (!clip) return;
    PlayClip(std::move(clip), 1, audioname, isLoop);
}

void AudioManager::PlayClip(std::shared_ptr<const Clip> clip, float volume, const std::string& name,
                            bool isLoop) {
    if (!clip) return;
    Audio();  // the player finds the system through the world
    engine::Node* child = node().createChild(name.empty() ? "SoundClip" : name);
    auto* player = child->add<AudioPlayer>();
    player->setClip(clip);
    player->setLoop(isLoop);
    player->setVolume(volume);
    player->play();
    lastAudioSource = child->ref();
    if (!isLoop) {
        callAfter(clip->length() * time().timeScale, [sound = child->ref()] {
            if (engine::Node* n = sound.get()) n->destroy();
        });
    }
}

void AudioManager::SoundStop(const std::string& audioname) {
    for (engine::Node* child : node().children()) {
        if (child->isDestroyed() || child->name() != audioname) continue;
        if (auto* player = child->get<AudioPlayer>()) player->stop();
        child->destroy();
        return;
    }
}

AudioPlayer* AudioManager::LastSoundPlayer() const {
    engine::Node* n = lastAudioSource.get();
    return n && !n->isDestroyed() ? n->get<AudioPlayer>() : nullptr;
}

// --- music -----------------------------------------------------------------------------

AudioPlayer* AudioManager::MusicPlayer() const {
    engine::Node* n = bgmAudioSource.get();
    return n && !n->isDestroyed() ? n->get<AudioPlayer>() : nullptr;
}

void AudioManager::ApplyVolume() const {
    if (AudioPlayer* player = MusicPlayer()) player->setVolume(PlayerSystem::Volume);
}

std::string AudioManager::GetBGMName() const {
    AudioPlayer* player = MusicPlayer();
    return player && player->clip() ? player->clip()->name() : std::string();
}

bool AudioManager::MusicPlaying() const {
    AudioPlayer* player = MusicPlayer();
    return isPlay && player && player->isPlaying();
}

void AudioManager::BGMPlay(const std::string& bgmName) {
    if (PlayerSystem::IsMusicOff) PlayerSystem::Volume = 0;
    if (AudioPlayer* old = MusicPlayer()) {
        old->stop();  // now, not when the object goes at the end of the frame
        old->node().destroy();
    }
    bgmAudioSource = {};
    if (bgmName.empty()) return;
    auto clip = GetResAudioClip(bgmName);
    if (!clip) return;
    isPlay = true;
    stopAllRoutines();
    startRoutine(MusicRoutine(std::move(clip), true, "LoopSound"));
}

void AudioManager::BGMPause() {
    if (!MusicPlayer()) return;
    isPlay = false;
    stopAllRoutines();
    startRoutine(PauseRoutine());
}

void AudioManager::BGMStop() {
    if (!MusicPlayer()) return;
    isPlay = false;
    stopAllRoutines();
    startRoutine(StopRoutine());
}

void AudioManager::BGMReplay() {
    isPlay = true;
    if (MusicPlayer()) {
        startRoutine(ResumeRoutine());  // a fade still running is left to end by itself
    } else {
        BGMPlay(PlayerSystem::IsMainScene ? AudioClips::Main : AudioClips::Level);
    }
}

// Each fade step waits for a frame and then moves Volume by that frame's duration, so
// Volume goes from silence to full (or back) in one second of play.

engine::Routine AudioManager::MusicRoutine(std::shared_ptr<const Clip> clip, bool isLoop,
                                           std::string objectName) {
    engine::Node* child = node().createChild(std::move(objectName));
    auto* player = child->add<AudioPlayer>();
    player->setClip(std::move(clip));
    player->setLoop(isLoop);
    player->setVolume(PlayerSystem::Volume);
    player->play();
    bgmAudioSource = child->ref();
    if (PlayerSystem::IsMusicOff) {
        player->pause();
        co_return;
    }
    while (PlayerSystem::Volume <= 1) {
        co_await engine::Wait::frames(1);
        PlayerSystem::Volume += static_cast<float>(time().delta);
        ApplyVolume();
    }
    PlayerSystem::Volume = 1;
    ApplyVolume();
}

engine::Routine AudioManager::PauseRoutine() {
    while (PlayerSystem::Volume > 0 && !isPlay) {
        co_await engine::Wait::frames(1);
        PlayerSystem::Volume -= static_cast<float>(time().delta);
        ApplyVolume();
    }
    PlayerSystem::Volume = 0;
    ApplyVolume();
    if (AudioPlayer* player = MusicPlayer()) player->pause();
}

engine::Routine AudioManager::StopRoutine() {
    while (PlayerSystem::Volume > 0 && !isPlay) {
        co_await engine::Wait::frames(1);
        PlayerSystem::Volume -= static_cast<float>(time().delta);
        ApplyVolume();
    }
    // A replay came in while the music faded out: it is wanted again, so it stays and
    // the resume routine carries on fading it back in from here.
    if (isPlay) co_return;
    PlayerSystem::Volume = 0;
    if (AudioPlayer* player = MusicPlayer()) {
        player->stop();
        player->node().destroy();
    }
    bgmAudioSource = {};
}

engine::Routine AudioManager::ResumeRoutine() {
    if (AudioPlayer* player = MusicPlayer()) player->resume();
    while (PlayerSystem::Volume <= 1 && isPlay && MusicPlayer()) {
        co_await engine::Wait::frames(1);
        PlayerSystem::Volume += static_cast<float>(time().delta);
        ApplyVolume();
        // A pause fade that was still running when this began pauses the player on its
        // last step; the music is meant to be heard, so it is started again.
        if (AudioPlayer* player = MusicPlayer()) player->resume();
    }
    PlayerSystem::Volume = 1;
    ApplyVolume();
}
