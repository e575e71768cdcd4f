#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/records.h"

namespace engine {
class Resources;
}

namespace ServerBase::Config {

// The configuration tables, loaded once at start-up and read-only after that.
//
// A table either loads completely or adds nothing: a bad row would otherwise leave a
// table that looks fine but lacks entries the game counts on (levels numbered without
// gaps, for one). A failed load is reported once, in the log and in LastError(), and
// stays marked until Reset() so the start-up code can decide how to go on.
class Conf {
  public:
    Conf() = delete;

    static std::map<int, ServerBase::Config::Dial> Dial;
    static std::map<int, ServerBase::Config::Global> Global;
    static std::map<int, ServerBase::Config::Item> Item;
    static std::map<int, ServerBase::Config::Language> Language;
    static std::map<int, ServerBase::Config::Level> Level;
    static std::map<int, ServerBase::Config::Section> Section;
    static std::map<int, ServerBase::Config::Sign> Sign;

    // Loads the seven tables; stops at the first one that fails and returns false.
    static bool InitConfSettings(const engine::Resources& resources);
    // True once the seven tables have loaded without a failure (until Reset).
    static bool Loaded();

    // Loads the table "Json/" + name into dict. Line feeds, carriage returns and tabs are
    // dropped from the text before parsing, wherever they stand: the tables come from a
    // spreadsheet export that wraps long cells, and a line break a text really needs is
    // written as the escape \n. Rows are keyed by "ID"; the first row with an ID wins
    // over later ones and over what dict holds already (nothing is ever replaced).
    // Returns false, adding nothing, when the table is missing or any row is unusable;
    // the report names the file and the row by its place in the array, counted from 0.
    template <typename T>
    static bool ReadConfig(const engine::Resources& resources, const std::string& name,
                           std::map<int, T>& dict);

    // Room for tables that only some builds ship.
    static bool InitConfSettingsExt();

    // Why the Level row cannot make a playable level, or "" when it can (or is not there):
    // a goal or an ink coefficient missing, zero or negative. Such a row still loads, so
    // that every other level stays playable; starting this one is refused with the report,
    // which names the file, the row and the field.
    static std::string LevelProblem(int id);

    static bool LoadFailed();
    // The report of the last failed load; empty when none failed.
    static const std::string& LastError();
    // Empties every table and forgets failures. For tests.
    static void Reset();

  private:
    // The table's rows, or nullopt once the reason has been reported. label becomes the
    // name the reports use for the table, the file itself when it exists.
    static std::optional<nlohmann::json> OpenTable(const engine::Resources& resources,
                                                   const std::string& name, std::string& label);
    // Fills record from one row; returns what is wrong with the row, or "" when nothing.
    template <typename T>
    static std::string MapRecord(const nlohmann::json& row, T& record);
    static std::string ReadMember(const nlohmann::json& value, int& field);
    static std::string ReadMember(const nlohmann::json& value, std::string& field);
    // "a string", "a floating-point number", ... for the reports.
    static std::string Describe(const nlohmann::json& value);
    static void Fail(const engine::Resources& resources, std::string message);
    // Values that would break the game however the rest is played (an energy refill of
    // 0 seconds): "" or what fails the whole table.
    template <typename T>
    static std::string RowError(const nlohmann::json&, const T&) {
        return {};
    }
    static std::string RowError(const nlohmann::json& row,
                                const ServerBase::Config::Global& record);
    // Rows that load but cannot be played; where names the file and the row.
    template <typename T>
    static void NoteRow(const std::string&, const nlohmann::json&, const T&) {}
    static void NoteRow(const std::string& where, const nlohmann::json& row,
                        const ServerBase::Config::Level& record);

    static std::map<int, std::string> levelProblems_;
    static bool failed_;
    static bool loaded_;
    static std::string lastError_;
};

template <typename T>
std::string Conf::MapRecord(const nlohmann::json& row, T& record) {
    if (!row.is_object()) return "must be an object, not " + Describe(row);
    if (!row.contains("ID")) return "has no member \"ID\"";
    for (const auto& field : FieldsOf<T>()) {
        auto member = row.find(field.name);
        if (member == row.end()) continue;
        std::string problem = std::visit(
            [&](auto pointer) { return ReadMember(*member, record.*pointer); }, field.member);
        if (!problem.empty()) return "member \"" + std::string(field.name) + "\" " + problem;
    }
    return {};
}

template <typename T>
bool Conf::ReadConfig(const engine::Resources& resources, const std::string& name,
                      std::map<int, T>& dict) {
    std::string label;
    std::optional<nlohmann::json> rows = OpenTable(resources, name, label);
    if (!rows) return false;

    std::vector<T> records(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        std::string problem = MapRecord((*rows)[i], records[i]);
        if (problem.empty()) problem = RowError((*rows)[i], records[i]);
        if (!problem.empty()) {
            Fail(resources, label + ": element " + std::to_string(i) + ": " + problem);
            return false;
        }
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int key = records[i].ID;
        auto [row, added] = dict.try_emplace(key, std::move(records[i]));
        if (added) NoteRow(label + ": element " + std::to_string(i), (*rows)[i], row->second);
    }
    return true;
}

}  // namespace ServerBase::Config
