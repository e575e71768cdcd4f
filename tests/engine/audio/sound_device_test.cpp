#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../test_world.h"
#include "clip_files.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_system.h"

namespace {

using engine::audio::AudioPlayer;
using engine::audio::AudioSystem;

// Chooses SDL's audio driver for one test and puts the variable back afterwards.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    std::optional<std::string> previous_;
};

TEST(SoundDevice, WithoutADeviceFallsBackToSilenceWithOneLine) {
    AudioDriver driver("no-such-driver");
    testing_support::TestWorld t;
    auto audio = AudioSystem::withDevice(t.resources);
    EXPECT_EQ(audio->backendName(), "silent");
    ASSERT_EQ(t.captured.lines().size(), 1u);
    EXPECT_EQ(t.captured.lines()[0].text.rfind("no sound: ", 0), 0u);
    EXPECT_NE(t.captured.lines()[0].text.find("; playing silently"), std::string::npos);
}

// SDL's "dummy" driver mixes like a real device and sends the result nowhere, so the
// SDL_mixer backend runs for real and stays quiet.
TEST(SoundDevice, MixerBackendDecodesAndPlaysClips) {
    AudioDriver driver("dummy");
    testing_support::TestWorld t;
    audio_testing::writeFile(t.assets.path() / "Audios/tone.wav",
                             audio_testing::wavBytes(0.5, 44100, 2));
    // A header that promises Vorbis but no stream behind it: the length can be read,
    // the sound cannot be decoded.
    audio_testing::writeFile(t.assets.path() / "Audios/hollow.ogg",
                             audio_testing::oggVorbisBytes(22050, 1, 22050));
    auto audio = AudioSystem::withDevice(t.resources);
    ASSERT_EQ(audio->backendName(), "SDL_mixer") << t.captured.lines().front().text;
    t.world->addSystem(audio.get());

    auto clip = audio->loadClip("Audios/tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(audio->loadClip("Audios/hollow"), nullptr);
    ASSERT_EQ(t.captured.lines().size(), 1u);
    EXPECT_NE(t.captured.lines()[0].text.find("hollow.ogg"), std::string::npos);

    AudioPlayer* p = t.world->createNode("Tone")->add<AudioPlayer>();
    p->setClip(clip);
    p->setVolume(0.5f);
    p->play();
    p->pause();
    p->resume();
    EXPECT_TRUE(p->isPlaying());
    t.frames(31);
    EXPECT_FALSE(p->isPlaying());
    p->setLoop(true);
    p->play();
    t.world->clear();
    EXPECT_EQ(audio->voiceCount(), 0u);
    t.world->removeSystem(audio.get());
}

}  // namespace
