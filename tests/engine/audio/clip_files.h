#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace audio_testing {

inline void putLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM .wav of silence.
inline std::string wavBytes(double seconds, int rate = 22050, int channels = 1) {
    uint64_t frames = static_cast<uint64_t>(seconds * rate + 0.5);
    uint64_t data = frames * 2 * static_cast<uint64_t>(channels);
    std::string out = "RIFF";
    putLe(out, 36 + data, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, static_cast<uint64_t>(channels), 2);
    putLe(out, static_cast<uint64_t>(rate), 4);
    putLe(out, static_cast<uint64_t>(rate * channels * 2), 4);
    putLe(out, static_cast<uint64_t>(channels * 2), 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, data, 4);
    out.append(data, '\0');
    return out;
}

inline std::string oggPage(uint64_t granule, uint32_t serial, const std::string& body) {
    std::string page = "OggS";
    page.push_back(0);  // version
    page.push_back(0);  // header type
    putLe(page, granule, 8);
    putLe(page, serial, 4);
    putLe(page, 0, 4);  // sequence
    putLe(page, 0, 4);  // checksum (not checked by the length reader)
    page.push_back(1);  // one segment
    page.push_back(static_cast<char>(body.size()));
    return page + body;
}

// The parts of an Ogg Vorbis file that give its length: the identification header on the
// first page and a last page with the sample count. Not decodable.
inline std::string oggVorbisBytes(int rate, int channels, uint64_t frames) {
    std::string id;
    id.push_back(1);
    id += "vorbis";
    putLe(id, 0, 4);
    id.push_back(static_cast<char>(channels));
    putLe(id, static_cast<uint64_t>(rate), 4);
    id.append(13, '\0');
    // After the last page with a count: another stream's page, and one on which no packet
    // ends; neither may be taken for the length.
    return oggPage(0, 7, id) + oggPage(frames / 2, 7, "x") + oggPage(frames, 7, "y") +
           oggPage(5, 9, "z") + oggPage(~uint64_t{0}, 7, "w");
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace audio_testing
