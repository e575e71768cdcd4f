#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Logger;

// Everything the game loads comes from one assets folder, by paths such as
// "Json/Level" or "Prefabs/SettlementPanel" (the extension is optional). Paths are
// often built from data (panel names, item fields), so a path that would leave the
// folder is refused rather than followed.
class Resources {
  public:
    Resources(std::filesystem::path root, Logger& log);

    const std::filesystem::path& root() const { return root_; }
    Logger& log() const { return log_; }

    // Why a resource path is not acceptable, or nullopt when it is.
    static std::optional<std::string> checkPath(std::string_view path);

    // The file for a resource path, trying the path as given and then with each
    // extension. Logs one line (refused path, or missing file) and returns nullopt.
    std::optional<std::filesystem::path> resolve(std::string_view path,
                                                 const std::vector<std::string>& extensions) const;
    // Like resolve but quiet, for "is there such a thing" questions.
    bool exists(std::string_view path, const std::vector<std::string>& extensions) const;
    // How many lookups resolve() has reported as missing or refused so far. A normal run
    // reports none, so runs that check the shipped data compare this before and after.
    size_t missingCount() const { return missing_.load(std::memory_order_relaxed); }
    // How many problems with the content of files (malformed JSON, values out of range,
    // entries refused by the scene builder) have been reported so far; a level whose load
    // adds any is broken data.
    size_t badDataCount() const { return badData_.load(std::memory_order_relaxed); }
    void noteBadData() const { badData_.fetch_add(1, std::memory_order_relaxed); }

    std::optional<std::string> loadText(std::string_view path) const;
    // Parsed JSON; a parse error (or a number too large for a double) is logged with the
    // file and position, never thrown.
    std::optional<nlohmann::json> loadJson(std::string_view path) const;

  private:
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                const std::vector<std::string>& extensions,
                                                std::string* problem) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    Logger& log_;
    mutable std::atomic<size_t> missing_{0};
    mutable std::atomic<size_t> badData_{0};
};

// nlohmann reports a number it cannot hold ("number overflow parsing '1e999'") without a
// position. This finds the number's first appearance in the text: "line 3, column 14",
// or "" when the message names no number.
std::string placeOfBadNumber(std::string_view text, std::string_view message);

// Loads a kind of resource (sprites, clips, materials) once per path and keeps it.
// A failure is remembered too, so a missing file is reported once, not every frame.
template <typename T>
class ResourceCache {
  public:
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file)>;

    ResourceCache(const Resources& resources, std::vector<std::string> extensions, Loader loader)
        : resources_(resources), extensions_(std::move(extensions)), loader_(std::move(loader)) {}

    std::shared_ptr<T> get(std::string_view path) {
        auto it = entries_.find(path);
        if (it != entries_.end()) return it->second;
        std::shared_ptr<T> value;
        if (auto file = resources_.resolve(path, extensions_)) value = loader_(*file);
        entries_.emplace(std::string(path), value);
        return value;
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

  private:
    const Resources& resources_;
    std::vector<std::string> extensions_;
    Loader loader_;
    std::map<std::string, std::shared_ptr<T>, std::less<>> entries_;
};

}  // namespace engine
