// The music and sound switches a player set last time hold from the first menu on.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "engine/audio/audio_player.h"
#include "game/core/player_system.h"
#include "game/services/audio_clips.h"
#include "game/services/audio_manager.h"

namespace {

// Goes through all four combinations of the two switches, since each must act alone: the music
// switch pauses the track without dropping it, and the sound switch keeps effects from starting.
TEST(AudioSwitches, StoredSwitchesHoldFromTheFirstMenu) {
    struct Case {
        bool musicOff;
        bool soundOff;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "music off " << c.musicOff << ", sound off " << c.soundOff);
        game_testing::GameFixture f;
        // The switches are stored before the process starts, so they can reach the service only by
        // being read back at startup.
        f.store->setInt("MusicOff", c.musicOff ? 1 : 0);
        f.store->setInt("SoundEffectOff", c.soundOff ? 1 : 0);
        f.store->commit();
        f.startProcess();
        // With music on, the volume has reached exactly 1 by now; with it off, it must still be 0.
        f.frames(70);  // past any fade

        AudioManager* audio = AudioManager::Instance;
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->GetBGMName(), AudioClips::Main);
        engine::audio::AudioPlayer* music = audio->MusicPlayer();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->isPaused(), c.musicOff);
        EXPECT_EQ(audio->MusicPlaying(), !c.musicOff);
        EXPECT_EQ(PlayerSystem::Volume, c.musicOff ? 0.0f : 1.0f);
        EXPECT_EQ(music->volume(), PlayerSystem::Volume);

        audio->SoundPlay(AudioClips::Button, false);
        size_t buttons = 0;
        for (engine::Node* n : audio->node().children()) {
            // The condition adds 1 or 0, counting the live button sounds.
            buttons += n->name() == AudioClips::Button && !n->isDestroyed();
        }
        EXPECT_EQ(buttons, c.soundOff ? 0u : 1u);
    }
}

}  // namespace
