/*
 * Turns resource paths into files under one root folder, and reads them as text or JSON. A path
 * passes a check of its text, then a search of the disk, then a check that the real location is
 * still under the root. Loading JSON goes through loading text, which goes through resolve, so
 * each failed lookup is counted and logged there once. Failures come back as nullopt, with lookup
 * failures and malformed content kept in separate counters.
 */
#include "engine/resources/resources.h"

#include <fstream>
#include <sstream>

#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kTextExtensions{".json", ".txt"};

// Compares whole path components, so "/game/assets2" is not inside "/game/assets" although the
// string starts the same. The root itself counts as inside.
bool isInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

}  // namespace

// root_ stays as given, for building candidates and messages; canonicalRoot_ has links resolved,
// so it can be compared with a candidate's real location.
Resources::Resources(fs::path root, Logger& log) : root_(std::move(root)), log_(log) {
    std::error_code ec;
    canonicalRoot_ = fs::weakly_canonical(root_, ec);
    if (ec) canonicalRoot_ = root_.lexically_normal();
}

std::optional<std::string> Resources::checkPath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
    if (path.front() == '/' || path.front() == '\\') return "the path is absolute";
    if (path.find('\\') != std::string_view::npos) return "the path holds a backslash";
    if (path.size() > 1 && path[1] == ':') return "the path is absolute";
    size_t start = 0;
    // Only a whole component equal to ".." is refused: "a/../b" fails, "a..b" passes. A trailing
    // slash just yields an empty last part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") return "the path holds \"..\"";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::locate(std::string_view path,
                                          const std::vector<std::string>& extensions,
                                          std::string* problem) const {
    if (auto bad = checkPath(path)) {
        if (problem) *problem = "refused resource path \"" + std::string(path) + "\": " + *bad;
        return std::nullopt;
    }
    std::vector<std::string> tries{""};
    tries.insert(tries.end(), extensions.begin(), extensions.end());
    // Extensions are appended, not substituted: "Json/Level" is tried as is, then as
    // "Json/Level.json", then "Json/Level.txt" when loading text. The first regular file wins, and
    // a folder of that name is passed over.
    for (const auto& ext : tries) {
        fs::path candidate = root_ / (std::string(path) + ext);
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // A link inside the folder may still point outside it.
        fs::path real = fs::weakly_canonical(candidate, ec);
        if (ec || !isInside(canonicalRoot_, real)) {
            if (problem) {
                *problem = "refused resource path \"" + std::string(path) +
                           "\": it leads outside the assets folder";
            }
            // A match that leads outside ends the search; later extensions are not tried.
            return std::nullopt;
        }
        return candidate;
    }
    if (problem) {
        *problem =
            "missing resource \"" + std::string(path) + "\" (looked in " + root_.string() + ")";
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::resolve(std::string_view path,
                                           const std::vector<std::string>& extensions) const {
    std::string problem;
    auto found = locate(path, extensions, &problem);
    if (!found) {
        missing_.fetch_add(1, std::memory_order_relaxed);
        log_.error(problem);
    }
    return found;
}

bool Resources::exists(std::string_view path, const std::vector<std::string>& extensions) const {
    return locate(path, extensions, nullptr).has_value();
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    auto file = resolve(path, kTextExtensions);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        log_.error("cannot read resource file " + file->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> Resources::loadJson(std::string_view path) const {
    auto text = loadText(path);
    if (!text) return std::nullopt;
    // parse_error derives from exception, so it must be caught first. Its message already holds a
    // position; the other handler has to look one up.
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        noteBadData();
        log_.error("malformed JSON in resource \"" + std::string(path) + "\": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        noteBadData();
        std::string place = placeOfBadNumber(*text, e.what());
        log_.error("malformed JSON in resource \"" + std::string(path) + "\"" +
                   (place.empty() ? "" : " at " + place) + ": " + e.what());
    }
    return std::nullopt;
}

std::string placeOfBadNumber(std::string_view text, std::string_view message) {
    size_t open = message.find('\'');
    size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
    // Rejects a message without a quoted part, and empty quotes, which would otherwise match at
    // the start of the text.
    if (close == std::string_view::npos || close == open + 1) return "";
    std::string_view number = message.substr(open + 1, close - open - 1);
    size_t at = text.find(number);
    if (at == std::string_view::npos) return "";
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace engine
