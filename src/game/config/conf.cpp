/*
 * Loads the game's data tables from JSON into static maps and reports what is wrong with them. A
 * table is found, read, stripped of line breaks and tabs, and parsed, and its members are then
 * converted with range and type checks that answer with an empty string on success or the
 * complaint otherwise. Table errors go through Fail, which records and logs them, while unusable
 * level values are noted per level and can be asked for later. All state is shared by the whole
 * program and lasts until Reset.
 */
#include "game/config/conf.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/platform/log.h"
#include "engine/resources/resources.h"

namespace ServerBase::Config {

std::map<int, ServerBase::Config::Dial> Conf::Dial;
std::map<int, ServerBase::Config::Global> Conf::Global;
std::map<int, ServerBase::Config::Item> Conf::Item;
std::map<int, ServerBase::Config::Language> Conf::Language;
std::map<int, ServerBase::Config::Level> Conf::Level;
std::map<int, ServerBase::Config::Section> Conf::Section;
std::map<int, ServerBase::Config::Sign> Conf::Sign;

std::map<int, std::string> Conf::levelProblems_;
bool Conf::failed_ = false;
bool Conf::loaded_ = false;
std::string Conf::lastError_;

namespace {

// Global rows the game divides by or waits on.
constexpr int kMaxEnergyId = 10;
constexpr int kSecondsPerEnergyId = 12;

struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Where a byte offset lies in the text as the data editor sees it.
Position PositionIn(const std::string& text, std::size_t offset) {
    Position at;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

bool IsDropped(char c) {
    return c == '\r' || c == '\t' || c == '\n';
}

// The parser's own position refers to the text without its line breaks, which helps
// nobody; keep only what it says went wrong.
std::string ParseProblem(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    std::size_t column = what.find(", column ");
    if (column == std::string::npos) return what;
    std::size_t colon = what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

bool Conf::InitConfSettings(const engine::Resources& resources) {
    // The && chain stops at the first table that fails, so the tables after it are not read and
    // the ones before it stay filled.
    bool ok = ReadConfig(resources, "Dial", Dial) && ReadConfig(resources, "Global", Global) &&
              ReadConfig(resources, "Item", Item) && ReadConfig(resources, "Language", Language) &&
              ReadConfig(resources, "Level", Level) && ReadConfig(resources, "Section", Section) &&
              ReadConfig(resources, "Sign", Sign);
    // A failure still on record keeps loaded_ false even when this call itself returns true.
    loaded_ = ok && !failed_;
    return ok;
}

bool Conf::Loaded() {
    return loaded_;
}

bool Conf::InitConfSettingsExt() {
    return true;
}

bool Conf::LoadFailed() {
    return failed_;
}

const std::string& Conf::LastError() {
    return lastError_;
}

// Clearing the maps ends the life of their rows, so references and pointers to rows must not be
// kept across this call.
void Conf::Reset() {
    Dial.clear();
    Global.clear();
    Item.clear();
    Language.clear();
    Level.clear();
    Section.clear();
    Sign.clear();
    levelProblems_.clear();
    failed_ = false;
    loaded_ = false;
    lastError_.clear();
}

std::string Conf::LevelProblem(int id) {
    // An empty answer means that no problem was noted for the level.
    auto it = levelProblems_.find(id);
    return it == levelProblems_.end() ? std::string() : it->second;
}

std::string Conf::RowError(const nlohmann::json&, const ServerBase::Config::Global& record) {
    // The refill interval divides the time waited, and a maximum of none would never let
    // a level start.
    if (record.ID != kSecondsPerEnergyId && record.ID != kMaxEnergyId) return {};
    const std::string& text = record.value;
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an old error must
    // be wiped first.
    errno = 0;
    long number = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up, apart from trailing spaces: "12 " passes, "12.5" stops at
    // ".5" and fails, and an empty text fails.
    bool whole = !text.empty() && errno == 0 && end != text.c_str() &&
                 std::all_of(static_cast<const char*>(end), text.c_str() + text.size(),
                             [](char c) { return c == ' '; });
    // The upper bound matters where long is wider than int, since there strtol accepts numbers an
    // int cannot hold.
    if (whole && number >= 1 && number <= std::numeric_limits<int>::max()) return {};
    return std::string("member \"value\" is \"") + text + "\"; global " +
           std::to_string(record.ID) +
           (record.ID == kSecondsPerEnergyId ? " (seconds per energy point)" : " (most energy)") +
           " must be a whole number of at least 1";
}

void Conf::NoteRow(const std::string& where, const nlohmann::json& row,
                   const ServerBase::Config::Level& record) {
    for (auto [name, value] :
         {std::pair{"levelGoal", record.levelGoal}, std::pair{"coefficient", record.coefficient}}) {
        std::string wrong;
        // Checked on the JSON row, because the record alone cannot tell a missing member from one
        // written as 0.
        if (!row.contains(name)) {
            wrong = "has no member \"" + std::string(name) + "\"";
        } else if (value < 1) {
            wrong = "member \"" + std::string(name) + "\" is " + std::to_string(value);
        }
        if (wrong.empty()) continue;
        levelProblems_[record.ID] =
            where + " (level " + std::to_string(record.ID) + "): " + wrong + "; a level needs " +
            (std::string(name) == "levelGoal" ? "a goal" : "an ink coefficient") + " of at least 1";
        // One problem per row is kept, and levelGoal is looked at before coefficient.
        return;
    }
}

std::optional<nlohmann::json> Conf::OpenTable(const engine::Resources& resources,
                                              const std::string& name, std::string& label) {
    const std::string path = "Json/" + name;
    label = path;
    if (auto refused = engine::Resources::checkPath(path)) {
        Fail(resources, path + ": not a usable table name: " + *refused);
        return std::nullopt;
    }
    // Asked quietly first so a missing table gives one report, this one, not two. The
    // endings are those Resources::loadText tries.
    bool found = false;
    for (const char* ending : {"", ".json", ".txt"}) {
        if (resources.exists(path + ending, {})) {
            // From here on messages name the file that was found instead of the bare table path.
            label = path + ending;
            found = true;
            break;
        }
    }
    if (!found) {
        Fail(resources, path + ": the table is missing (no " + path + ".json in " +
                            resources.root().string() + ")");
        return std::nullopt;
    }

    std::optional<std::string> original = resources.loadText(path);
    if (!original) {
        Fail(resources, label + ": the table cannot be read");
        return std::nullopt;
    }
    // Keep, for every byte that stays, where it stood, so a syntax error can still be
    // placed in the file as it was written.
    std::string text;
    // Entry i is the offset in the original of byte i in the stripped text, so both must grow
    // together.
    std::vector<std::size_t> origin;
    text.reserve(original->size());
    origin.reserve(original->size());
    for (std::size_t i = 0; i < original->size(); ++i) {
        // JSON forbids raw line breaks and tabs inside strings, so dropping them lets a string
        // broken over several lines parse. The pieces are joined with nothing in between; spaces
        // stay.
        if (IsDropped((*original)[i])) continue;
        text.push_back((*original)[i]);
        origin.push_back(i);
    }

    nlohmann::json rows;
    try {
        rows = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and may point one past the end.
        std::size_t kept = e.byte == 0 ? 0 : e.byte - 1;
        std::size_t offset = kept < origin.size() ? origin[kept] : original->size();
        Position at = PositionIn(*original, offset);
        Fail(resources, label + ": not valid JSON near line " + std::to_string(at.line) +
                            ", column " + std::to_string(at.column) + ": " + ParseProblem(e));
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e999), which the parser reports without a place.
        std::string place = engine::placeOfBadNumber(*original, e.what());
        Fail(resources, label + ": not valid JSON" + (place.empty() ? "" : " near " + place) +
                            ": " + e.what());
        return std::nullopt;
    }
    // Valid JSON of another kind, such as an object, is refused here so that callers can rely on
    // getting an array.
    if (!rows.is_array()) {
        Fail(resources, label + ": the table must be a JSON array, not " + Describe(rows));
        return std::nullopt;
    }
    return rows;
}

std::string Conf::ReadMember(const nlohmann::json& value, int& field) {
    // Must come before the signed case: is_number_integer is also true for unsigned values, and a
    // huge one read as signed would wrap around. 3000000000 is refused here instead of turning
    // negative.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return "is outside the range of a whole number: " + value.dump();
        }
        field = static_cast<int>(number);
        return {};
    }
    // Negative numbers arrive here. On any failure the field keeps the value it had.
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return "is outside the range of a whole number: " + value.dump();
        }
        field = static_cast<int>(number);
        return {};
    }
    // Floating-point numbers end up here even when they have no fraction: 5.0 is refused, 5 is
    // accepted.
    return "must be a whole number, not " + Describe(value);
}

std::string Conf::ReadMember(const nlohmann::json& value, std::string& field) {
    if (!value.is_string()) return "must be a string, not " + Describe(value);
    field = value.get<std::string>();
    return {};
}

std::string Conf::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        // Kept apart from whole numbers so that the message for a value like 5.0 explains the
        // refusal.
        case nlohmann::json::value_t::number_float:
            return "a floating-point number";
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            break;
    }
    return "an unknown kind of value";
}

void Conf::Fail(const engine::Resources& resources, std::string message) {
    failed_ = true;
    // Holds the latest failure only; a later one replaces it. The message has been moved from by
    // now, so the log line reads lastError_.
    lastError_ = std::move(message);
    resources.log().error(lastError_);
}

}  // namespace ServerBase::Config
