#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine::audio {
namespace {

constexpr int kChannels = 32;  // effects overlap (water fill, coins); 32 is plenty

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

#if defined(__linux__)
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// With no sound card, ALSA's library writes a dozen lines of its own to stderr before SDL
// gets a word in; SDL's error already says what went wrong. SDL loads that library at run
// time, so the copy found here is the one it uses, told to keep quiet. It stays loaded:
// the handler must outlive every use of it.
void quietAlsa() {
#if defined(__linux__)
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignoreAlsa);
#endif
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string* problem) {
    quietAlsa();
    // The subsystem is reference counted, so the window code may init and quit SDL's
    // video side independently of this.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (problem) *problem = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (problem) *problem = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int channels = Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(channels));
}

SdlMixerBackend::SdlMixerBackend(int channelCount)
    : owners_(static_cast<size_t>(std::max(channelCount, 0)), 0) {}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::prepare(const Clip& clip, std::string* problem) {
    if (chunks_.count(clip.id())) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file().string().c_str());
    if (!chunk) {
        if (problem) *problem = std::string("cannot decode: ") + Mix_GetError();
        return false;
    }
    chunks_[clip.id()] = chunk;
    return true;
}

void SdlMixerBackend::start(VoiceId voice, const Clip& clip, bool loop, float volume) {
    auto chunk = chunks_.find(clip.id());
    if (chunk == chunks_.end()) return;
    // Pick the channel first so the voice's volume is set before its first buffer mixes.
    int channel = -1;
    for (size_t c = 0; c < owners_.size() && channel < 0; ++c) {
        if (!Mix_Playing(static_cast<int>(c))) channel = static_cast<int>(c);
    }
    if (channel < 0) return;  // every channel busy: this voice stays unheard
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk->second, loop ? -1 : 0) < 0) return;
    owners_[static_cast<size_t>(channel)] = voice;
    channels_[voice] = channel;
}

int SdlMixerBackend::channelOf(VoiceId voice) const {
    auto it = channels_.find(voice);
    if (it == channels_.end() || owners_[static_cast<size_t>(it->second)] != voice) return -1;
    return it->second;
}

void SdlMixerBackend::setVolume(VoiceId voice, float volume) {
    if (int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

void SdlMixerBackend::pause(VoiceId voice) {
    if (int channel = channelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlMixerBackend::resume(VoiceId voice) {
    if (int channel = channelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlMixerBackend::stop(VoiceId voice) {
    if (int channel = channelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        owners_[static_cast<size_t>(channel)] = 0;
    }
    channels_.erase(voice);
}

}  // namespace engine::audio
