// The sounds the game plays are all shipped, in the shape scripts/make-sounds gives them,
// and the code names no clip that is missing. Names in scene and template data ("clip"
// fields) are checked with the other shipped references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/resources/resources.h"
#include "files_under.h"
#include "game/services/audio_clips.h"
#include "game/services/audio_manager.h"

namespace {

namespace fs = std::filesystem;
using engine::audio::AudioSystem;

const fs::path kAssets = INKFLOW_ASSETS_DIR;
const fs::path kSources = kAssets.parent_path() / "src";

fs::path clipFile(const std::string& name) {
    return kAssets / AudioManager::ResourcePath / (name + ".wav");
}

uint32_t le(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

struct Pcm {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int> samples;
};

// The PCM of a .wav, walking its chunks; nullopt when it is not one.
std::optional<Pcm> readPcm(const fs::path& file) {
    std::string b = testing_support::readText(file);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    Pcm pcm;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t size = le(b, at + 4, 4);
        size_t body = at + 8;
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (le(b, body, 2) != 1) return std::nullopt;  // not plain PCM
            pcm.channels = static_cast<int>(le(b, body + 2, 2));
            pcm.rate = static_cast<int>(le(b, body + 4, 4));
            pcm.bits = static_cast<int>(le(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat && pcm.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2) {
                pcm.samples.push_back(static_cast<int16_t>(le(b, body + i, 2)));
            }
            return pcm;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// The size of the step between neighbouring samples that `fraction` of all steps stay
// within.
int stepPercentile(const std::vector<int>& s, double fraction) {
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps[static_cast<size_t>(fraction * static_cast<double>(steps.size() - 1))];
}

bool isMusic(const std::string& name) {
    return name == AudioClips::Main || name == AudioClips::Level;
}

TEST(ShippedAudio, EveryClipTheGameNamesLoads) {
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::Resources resources{kAssets, log};
    auto audio = AudioSystem::silent(resources);
    for (const std::string& name : AudioClips::All()) {
        auto clip = audio->loadClip(AudioManager::ResourcePath + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        if (isMusic(name)) {
            EXPECT_GE(clip->length(), 8.0) << name;
            EXPECT_LE(clip->length(), 20.0) << name;
        } else {
            EXPECT_GT(clip->length(), 0.02) << name;
            EXPECT_LT(clip->length(), 2.0) << name;
        }
    }
    for (const auto& line : captured.lines()) ADD_FAILURE() << line.text;
}

// Every literal clip name handed to the AudioManager anywhere in the code is a name of
// audio_clips.h, so the list above is the whole list.
TEST(ShippedAudio, TheCodeNamesOnlyListedClips) {
    const std::regex call(
        R"re(\b(SoundPlay|SoundStop|BGMPlay|GetResAudioClip)\(\s*("([^"]*)")?)re");
    const std::set<std::string> listed = [] {
        auto all = AudioClips::All();
        return std::set<std::string>(all.begin(), all.end());
    }();
    int calls = 0;
    std::string unlisted;
    for (const fs::path& file : testing_support::filesUnder(kSources, {".cpp", ".h"})) {
        std::string text = testing_support::readText(file);
        bool callsAudio = false;
        for (const char* name : {"SoundPlay", "SoundStop", "BGMPlay", "GetResAudioClip"}) {
            callsAudio = callsAudio || text.find(name) != std::string::npos;
        }
        if (!callsAudio) continue;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
             it != std::sregex_iterator(); ++it) {
            ++calls;
            if (!(*it)[2].matched) continue;
            std::string name = (*it)[3];
            if (!listed.count(name) || !fs::exists(clipFile(name))) {
                unlisted += "  " + fs::relative(file, kSources).string() + ": \"" + name + "\"\n";
            }
        }
    }
    EXPECT_GE(calls, 10) << "the scan found almost no calls: have the names changed?";
    EXPECT_EQ(unlisted, "") << "name these clips in audio_clips.h and make them";
}

TEST(ShippedAudio, ClipsAreSmallMonoAndDistinct) {
    std::map<std::vector<int>, std::string> seen;
    for (const std::string& name : AudioClips::All()) {
        auto pcm = readPcm(clipFile(name));
        ASSERT_TRUE(pcm) << name << " is not a 16-bit PCM .wav";
        EXPECT_EQ(pcm->rate, 22050) << name;
        EXPECT_EQ(pcm->channels, 1) << name;
        auto [it, fresh] = seen.emplace(pcm->samples, name);
        EXPECT_TRUE(fresh) << name << " sounds exactly like " << it->second;
    }
}

// A jump at a loop's seam, or at the start or end of an effect, is heard as a click.
TEST(ShippedAudio, NothingClicks) {
    struct Loop {
        std::string name;
        double fraction;  // of the steps inside that the seam stays within
    };
    // The music is smooth; the pencil is filtered noise, whose steps are large anyway.
    for (const Loop& loop : {Loop{AudioClips::Main, 0.5}, Loop{AudioClips::Level, 0.5},
                             Loop{AudioClips::Pencil, 0.99}}) {
        auto pcm = readPcm(clipFile(loop.name));
        ASSERT_TRUE(pcm && pcm->samples.size() > 2) << loop.name;
        int seam = std::abs(pcm->samples.front() - pcm->samples.back());
        EXPECT_LE(seam, stepPercentile(pcm->samples, loop.fraction)) << loop.name;
    }
    for (const std::string& name : AudioClips::All()) {
        if (isMusic(name) || name == AudioClips::Pencil) continue;
        auto pcm = readPcm(clipFile(name));
        ASSERT_TRUE(pcm && !pcm->samples.empty()) << name;
        constexpr int kQuiet = 32767 / 100;
        EXPECT_LE(std::abs(pcm->samples.front()), kQuiet) << name;
        EXPECT_LE(std::abs(pcm->samples.back()), kQuiet) << name;
    }
}

}  // namespace
