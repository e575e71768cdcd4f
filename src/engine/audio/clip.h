#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::audio {

// What the header of a sound file says: enough to know how long it plays without
// decoding it, which is all a run without a sound device needs.
struct ClipFormat {
    int sampleRate = 0;
    int channels = 0;
    uint64_t frames = 0;  // samples per channel

    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

// Reads the format of a PCM .wav or an Ogg Vorbis file (decided by the content, not the
// name). On failure, nullopt and the reason in `problem`.
std::optional<ClipFormat> readClipFormat(const std::filesystem::path& file, std::string* problem);

// A sound loaded from the assets: its file, format and name ("coin" for
// "Audios/coin.wav"). Decoded sample data, when there is a device, belongs to the
// backend and is found by `id`.
class Clip {
  public:
    Clip(std::filesystem::path file, ClipFormat format, uint64_t id)
        : file_(std::move(file)), name_(file_.stem().string()), format_(format), id_(id) {}

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    const ClipFormat& format() const { return format_; }
    double length() const { return format_.seconds(); }
    uint64_t id() const { return id_; }

  private:
    std::filesystem::path file_;
    std::string name_;
    ClipFormat format_;
    uint64_t id_;
};

}  // namespace engine::audio
