/*
 * Checks that a clip's rate, channels and length are read from its header bytes, and that a bad
 * file yields no format but a message saying why. Both tests build byte strings, mostly by
 * damaging a valid one at a fixed offset, write them to a temporary file and run readClipFormat()
 * over a table of cases.
 */
#include "engine/audio/clip.h"

#include <gtest/gtest.h>

#include "clip_files.h"
#include "temp_dir.h"

namespace {

using audio_testing::oggVorbisBytes;
using audio_testing::wavBytes;
using engine::audio::readClipFormat;

struct GoodCase {
    const char* label;
    std::string bytes;
    int rate;
    int channels;
    double seconds;
};

TEST(ClipFormat, ReadsLengthFromWaveAndOggHeaders) {
    // In these files the fmt chunk ends at byte 36 and the data chunk begins there, so the
    // insertion falls between the two.
    std::string padded = wavBytes(0.5);
    // A chunk the reader does not know, with an odd size (so a pad byte), before the data.
    padded.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));
    // One second is 44100 bytes after the 44-byte header. Keeping 22050 leaves 11025 two-byte
    // frames, or 0.5 s, while the header still declares 1 s.
    std::string truncated = wavBytes(1.0);
    truncated.resize(44 + 22050);  // half the declared data is there
    const GoodCase cases[] = {
        {"mono wav", wavBytes(1.5), 22050, 1, 1.5},
        {"stereo wav", wavBytes(0.25, 44100, 2), 44100, 2, 0.25},
        {"wav with an extra chunk", padded, 22050, 1, 0.5},
        {"wav cut short", truncated, 22050, 1, 0.5},
        {"ogg vorbis", oggVorbisBytes(44100, 2, 88200), 44100, 2, 2.0},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        // The name has no extension, so the kind of file has to be told from its content.
        auto file = dir.path() / "clip";
        audio_testing::writeFile(file, c.bytes);
        std::string problem;
        auto format = readClipFormat(file, &problem);
        ASSERT_TRUE(format) << c.label << ": " << problem;
        EXPECT_EQ(format->sampleRate, c.rate) << c.label;
        EXPECT_EQ(format->channels, c.channels) << c.label;
        EXPECT_DOUBLE_EQ(format->seconds(), c.seconds) << c.label;
    }
}

TEST(ClipFormat, NamesWhatIsWrongWithABadFile) {
    std::string compressed = wavBytes(0.1);
    compressed[20] = 2;  // ADPCM
    // Keeps the RIFF header and the whole fmt chunk, and cuts just before "data".
    std::string noData = wavBytes(0.1).substr(0, 36);
    std::string noRate = wavBytes(0.1);
    // Bytes 24 to 27 hold the sample rate, which the length is divided by.
    noRate.replace(24, 4, std::string(4, '\0'));
    std::string opus = oggVorbisBytes(48000, 1, 100);
    // The page header takes 28 bytes and the packet type one more, so the codec name starts at 29.
    // The replacement is equally long, which keeps the segment size right.
    opus.replace(29, 6, "opusxx");
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "not a WAVE or Ogg Vorbis file"},
        {std::string("RIFF\0\0\0\0AVI ", 12), "not a WAVE file"},
        {compressed, "compressed WAVE data (format 2)"},
        {noData, "no data chunk"},
        {noRate, "no channels, rate"},
        {opus, "not Vorbis"},
        {"OggS", "truncated Ogg page"},
    };
    testing_support::TempDir dir;
    for (const auto& [bytes, expected] : cases) {
        auto file = dir.path() / "clip";
        audio_testing::writeFile(file, bytes);
        std::string problem;
        EXPECT_FALSE(readClipFormat(file, &problem)) << expected;
        EXPECT_NE(problem.find(expected), std::string::npos) << problem;
    }
    std::string problem;
    EXPECT_FALSE(readClipFormat(dir.path() / "absent.wav", &problem));
    EXPECT_EQ(problem, "cannot be read");
}

}  // namespace
