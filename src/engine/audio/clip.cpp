/*
 * Reads a sound file into memory and takes its sample rate, channel count and length from the
 * headers, without decoding. readClipFormat picks the parser by the first four bytes. The
 * little-endian readers do no bounds checks, so each parser first makes sure that the bytes it
 * wants are there. Every refusal goes through fail, which accepts a null problem.
 */
#include "engine/audio/clip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace engine::audio {
namespace {

using Bytes = std::vector<unsigned char>;

// Bytes 44 AC 00 00 give 0xAC44, or 44100. Each byte is widened before its shift, so a top byte of
// 0x80 or more never reaches the sign bit of an int.
uint32_t le32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint64_t le64(const Bytes& b, size_t at) {
    return static_cast<uint64_t>(le32(b, at)) | static_cast<uint64_t>(le32(b, at + 4)) << 32;
}
// False, rather than a read past the end, when fewer bytes remain than text needs.
bool startsWith(const Bytes& b, size_t at, std::string_view text) {
    return at + text.size() <= b.size() &&
           std::memcmp(b.data() + at, text.data(), text.size()) == 0;
}

std::optional<ClipFormat> fail(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
    return std::nullopt;
}

std::optional<ClipFormat> readWav(const Bytes& b, std::string* problem) {
    if (b.size() < 12 || !startsWith(b, 8, "WAVE")) return fail(problem, "not a WAVE file");
    std::optional<ClipFormat> format;
    uint16_t blockAlign = 0;
    // Each chunk is a four-byte name, a 32-bit size and a body; unknown ones are stepped over, and
    // the first data chunk ends the walk.
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le32(b, at + 4);
        size_t body = at + 8;
        if (startsWith(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) return fail(problem, "short format chunk");
            uint16_t code = le16(b, body);
            // PCM, IEEE float, and the extensible header that wraps either.
            if (code != 1 && code != 3 && code != 0xFFFE) {
                return fail(problem, "compressed WAVE data (format " + std::to_string(code) +
                                         ") is not supported");
            }
            format = ClipFormat{static_cast<int>(le32(b, body + 4)), le16(b, body + 2), 0};
            blockAlign = le16(b, body + 12);
            if (format->channels == 0 || format->sampleRate <= 0 || blockAlign == 0) {
                return fail(problem, "format chunk gives no channels, rate or frame size");
            }
        } else if (startsWith(b, at, "data")) {
            if (!format) return fail(problem, "data chunk before the format chunk");
            // Writers that stream leave the size open; what the file holds is what plays.
            size_t available = b.size() - body;
            // blockAlign was checked to be nonzero. At 4 bytes a frame, a size field of 0xFFFFFFFF
            // with 176400 bytes left gives 44100 frames.
            format->frames = std::min<size_t>(size, available) / blockAlign;
            return format;
        }
        // Bodies are padded to an even length and size leaves the pad byte out: a 5-byte body
        // moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    return fail(problem, format ? "no data chunk" : "no format chunk");
}

// Length of an Ogg Vorbis stream: the sample rate from the identification header on the
// first page, the sample count from the granule position of the last page.
std::optional<ClipFormat> readOggVorbis(const Bytes& b, std::string* problem) {
    constexpr size_t kPageHeader = 27;
    if (b.size() < kPageHeader) return fail(problem, "truncated Ogg page");
    size_t segments = b[26];
    size_t packet = kPageHeader + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || !startsWith(b, packet + 1, "vorbis")) {
        return fail(problem, "Ogg stream is not Vorbis");
    }
    ClipFormat format{static_cast<int>(le32(b, packet + 12)), b[packet + 11], 0};
    if (format.channels == 0 || format.sampleRate <= 0) {
        return fail(problem, "Vorbis header gives no channels or rate");
    }
    uint32_t serial = le32(b, 14);
    // Walks back from the last offset where a whole page header still fits, which keeps the reads
    // in bounds. The test comes before the decrement, so offset 0 is still tried. The serial check
    // skips pages of other streams.
    for (size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
        if (!startsWith(b, at, "OggS") || le32(b, at + 14) != serial) continue;
        uint64_t granule = le64(b, at + 6);
        if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
        format.frames = granule;
        return format;
    }
    return fail(problem, "no Ogg page gives the stream length");
}

}  // namespace

std::optional<ClipFormat> readClipFormat(const std::filesystem::path& file, std::string* problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(problem, "cannot be read");
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (startsWith(bytes, 0, "RIFF")) return readWav(bytes, problem);
    if (startsWith(bytes, 0, "OggS")) return readOggVorbis(bytes, problem);
    return fail(problem, "not a WAVE or Ogg Vorbis file");
}

}  // namespace engine::audio
