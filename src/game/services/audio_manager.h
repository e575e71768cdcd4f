#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"
#include "game/services/audio_clips.h"

namespace engine::audio {
class AudioSystem;
}

// Music and sound effects. Every sound plays on a child object of the AudioManager
// object, named after its clip, so sounds outlive scene loads with the service. The
// music is one looped track on the child "LoopSound", faded in and out a step per frame
// through the shared PlayerSystem::Volume. A replay asked for while a pause or stop fade
// is still running wins: the music ends up audible. Clip names are in audio_clips.h.
class AudioManager : public engine::Component {
  public:
    static AudioManager* Instance;
    static AudioManager* GetInstance();
    AudioManager();
    ~AudioManager() override;

    // The resource folder of every clip.
    static constexpr const char* ResourcePath = "Audios/";

    // Effects (skipped while sounds are switched off).
    void SoundPlay(const std::string& audioname, bool isLoop = false);
    // Stops the first sound of that name.
    void SoundStop(const std::string& audioname);

    // Music.
    void BGMPlay(const std::string& bgmName);
    void BGMPause();
    void BGMReplay();
    void BGMStop();
    // The current music clip's name, or "" when there is no music player.
    std::string GetBGMName() const;

    // "Audios/" + name, or nullptr (with a log line) when it is not a playable clip.
    std::shared_ptr<const engine::audio::Clip> GetResAudioClip(const std::string& name);
    // Starts a clip on a new child object (named "SoundClip" when `name` is empty); a
    // clip that does not loop removes its object once it has played through.
    void PlayClip(std::shared_ptr<const engine::audio::Clip> clip, float volume,
                  const std::string& name, bool isLoop);

    std::string CurrentMusic() const { return GetBGMName(); }
    // The music should be audible and its player is running.
    bool MusicPlaying() const;
    engine::audio::AudioPlayer* MusicPlayer() const;
    engine::audio::AudioPlayer* LastSoundPlayer() const;

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    // The world's audio system, or a silent one of our own when the world has none.
    engine::audio::AudioSystem& Audio();
    void ApplyVolume() const;

    engine::Routine MusicRoutine(std::shared_ptr<const engine::audio::Clip> clip, bool isLoop,
                                 std::string objectName);
    engine::Routine PauseRoutine();
    engine::Routine StopRoutine();
    engine::Routine ResumeRoutine();

    engine::NodeRef bgmAudioSource;
    engine::NodeRef lastAudioSource;
    bool isPlay = false;
    std::unique_ptr<engine::audio::AudioSystem> ownAudio;
};
