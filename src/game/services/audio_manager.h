#pragma once

#include <string>

#include "engine/core/component.h"

// Music and sound effects. Keeps what the game asked for (the current piece, paused or
// playing); the sound output itself is attached by the audio layer.
class AudioManager : public engine::Component {
  public:
    static AudioManager* Instance;
    static AudioManager* GetInstance();

    void BGMPlay(const std::string& name);
    void BGMPause();
    void BGMReplay();
    void BGMStop();

    const std::string& CurrentMusic() const { return currentMusic; }
    bool MusicPlaying() const { return playing; }

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    std::string currentMusic;
    bool playing = false;
};
