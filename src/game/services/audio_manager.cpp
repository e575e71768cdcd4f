#include "game/services/audio_manager.h"

#include "game/services/service_object.h"

AudioManager* AudioManager::Instance = nullptr;

AudioManager* AudioManager::GetInstance() {
    return GetOrCreateService(Instance, "AudioManager");
}

void AudioManager::onCreate() {
    Instance = this;
}

void AudioManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::BGMPlay(const std::string& name) {
    currentMusic = name;
    playing = true;
}

void AudioManager::BGMPause() {
    playing = false;
}

void AudioManager::BGMReplay() {
    playing = !currentMusic.empty();
}

void AudioManager::BGMStop() {
    playing = false;
    currentMusic.clear();
}
