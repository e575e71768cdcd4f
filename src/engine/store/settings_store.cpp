#include "engine/store/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/save_file.h"

namespace engine {

namespace fs = std::filesystem;
using save_file::fileUri;
using save_file::kindOf;
using save_file::moveAside;
using save_file::quoted;

namespace {

// Stored in the `kind` column so that an int 5 and the text "5" stay different values.
constexpr int kIntKind = 1;
constexpr int kTextKind = 2;

// Opening may wait this long to ride out another connection's checkpoint. A frame's commit
// never waits: a lock held by another program leaves the changes pending for a later frame
// instead of freezing this one.
constexpr int kOpenBusyTimeoutMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

int prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The caller keeps the text alive until the statement is reset, so no copy is needed.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Runs a statement that takes no parameters. On failure it is left unreset so the caller
// can still read the error message.
int runOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    sqlite3_reset(statement);
    return SQLITE_DONE;
}

}  // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Only errors that say the bytes themselves are unusable get a file moved aside. Anything
// else (a lock, a full disk, a read-only mount, a failing device) is not cured by renaming,
// and the file may be fine next launch.
SettingsStore::OpenProblem SettingsStore::problemFrom(int rc, sqlite3* db) {
    const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    auto make = [&](const char* what, bool bad) {
        return OpenProblem{std::string(what) + " (" + detail + ")", bad};
    };
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return make("is not a database", true);
        case SQLITE_CORRUPT:
            return make("is damaged", true);
        case SQLITE_FORMAT:
            return make("is in an unknown format", true);
        case SQLITE_CANTOPEN:
            return make("cannot be opened", true);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return make("is locked by another program", false);
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return make("cannot be written", false);
        case SQLITE_FULL:
            return make("cannot grow, the disk is full", false);
        default:
            return make("cannot be used", false);
    }
}

std::unique_ptr<SettingsStore> SettingsStore::openFile(const fs::path& file, Logger& log,
                                                       const Clock& clock, Access access) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(log));
    store->openOnDisk(file, clock, access);
    // From here on a commit never waits for a lock; see commitWaiting().
    if (store->db_) sqlite3_busy_timeout(store->db_.get(), 0);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory(Logger& log) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(log));
    store->openMemoryDatabase();
    return store;
}

SettingsStore::~SettingsStore() {
    try {
        std::string failure;
        if (!commitWaiting(closeWait_, failure)) {
            log_.error("settings: closing with " + std::to_string(pending_.size()) +
                       " unsaved change(s) after waiting " + std::to_string(closeWait_.count()) +
                       " ms to save them to " + (file_.empty() ? "memory" : quoted(file_)) + " (" +
                       failure + "); they are lost");
        }
    } catch (...) {
        // Running out of memory while shutting down; nothing sensible left to report with.
    }
}

void SettingsStore::openOnDisk(const fs::path& file, const Clock& clock, Access access) {
    std::error_code ec;
    if (const fs::path parent = file.parent_path();
        !parent.empty() && access == Access::ReadWrite) {
        fs::create_directories(parent, ec);
        if (ec) {
            useMemoryOnly(file, "its folder cannot be created (" + ec.message() + ")");
            return;
        }
    }

    // Through links, as SQLite would open it. A device, a folder or a link to one is
    // somebody else's: it is neither opened, nor renamed, nor replaced.
    const fs::file_status status = fs::status(file, ec);
    const fs::file_status own = fs::symlink_status(file, ec);
    const std::string link = fs::is_symlink(own) ? "a symbolic link to " : "";
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        useMemoryOnly(
            file, "it is " + link + kindOf(status) + ", not a regular file; it is left as it is");
        return;
    }
    if (fs::is_symlink(own) && !fs::exists(status)) {
        useMemoryOnly(file, "it is a symbolic link to nothing; it is left as it is");
        return;
    }
    if (access == Access::ReadOnly) {
        if (!fs::exists(status)) {
            useMemoryOnly(file, "it does not exist and may not be created");
        } else if (auto problem = adoptReadOnly(file, "is opened for reading only")) {
            useMemoryOnly(file, "it " + problem->description);
        }
        return;
    }
    if (fs::exists(status)) {
        auto problem = adoptExisting(file);
        if (!problem && sqlite3_db_readonly(db_.get(), "main") == 1) {
            // SQLite quietly opens a write-protected file for reading only; every commit
            // would then fail. The values are already read, so only the connection goes.
            closeKeepingValues();
            continueReadOnly(file, "cannot be written (it is read-only)");
            return;
        }
        if (!problem) {
            file_ = file;
            return;
        }
        if (!problem->fileIsBad) {
            // Locked, write-protected or on a full disk: the bytes are fine, so the player
            // still gets their progress, read without writing.
            if (auto unreadable = adoptReadOnly(file, problem->description))
                useMemoryOnly(file, "it " + problem->description);
            return;
        }
        std::string moveError;
        auto aside = moveAside(file, clock.nowLocal(), moveError);
        if (!aside) {
            useMemoryOnly(file, "it " + problem->description + " and could not be moved aside (" +
                                    moveError + ")");
            return;
        }
        movedAsidePath_ = *aside;
        log_.error("settings: save file " + quoted(file) + " " + problem->description +
                   "; moved it aside to " + quoted(*aside) + " and started a fresh one");
    }

    if (auto failure = createFresh(file)) {
        useMemoryOnly(file, *failure);
        return;
    }
    file_ = file;
}

std::optional<SettingsStore::OpenProblem> SettingsStore::adoptExisting(const fs::path& file) {
    // Look at the header before SQLite does: given a file of garbage next to a stray
    // journal, its recovery would discard that journal, and a file moved aside has to keep
    // everything that was found with it.
    if (auto problem = checkHeader(file)) return problem;

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        auto problem = problemFrom(rc, db_.get());
        dropConnection();
        return problem;
    }
    sqlite3_busy_timeout(db_.get(), kOpenBusyTimeoutMs);
    // Until the file has passed inspection, closing must not fold its log back into it: a
    // file that ends up moved aside keeps exactly the bytes it was found with.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));

    bool tableExists = false;
    auto problem = checkIntegrity();
    if (!problem) problem = checkShape(tableExists);
    if (!problem && tableExists) problem = loadAll(file);
    if (!problem) problem = prepareConnection(file);
    if (problem) {
        dropConnection();
        return problem;
    }
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    return std::nullopt;
}

std::optional<SettingsStore::OpenProblem> SettingsStore::adoptReadOnly(const fs::path& file,
                                                                       std::string_view why) {
    // A lock or a log index that cannot be made (a read-only folder) stops the ordinary
    // read; the second try reads the file as it is on disk and ignores both.
    auto problem = loadReadOnly(file, false);
    if (problem && loadReadOnly(file, true)) return problem;
    continueReadOnly(file, why);
    return std::nullopt;
}

void SettingsStore::continueReadOnly(const fs::path& file, std::string_view why) {
    file_.clear();
    readOnly_ = true;
    log_.error("settings: save file " + quoted(file) + " " + std::string(why) +
               "; its progress was read, but progress will not be kept this session");
    openMemoryDatabase();
}

std::optional<SettingsStore::OpenProblem> SettingsStore::loadReadOnly(const fs::path& file,
                                                                      bool ignoreLocks) {
    saved_.clear();
    sqlite3* raw = nullptr;
    const std::string uri = fileUri(file, ignoreLocks ? "immutable=1" : "mode=ro");
    const int rc =
        sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db_.reset(raw);
    std::optional<OpenProblem> problem;
    if (rc != SQLITE_OK) problem = problemFrom(rc, db_.get());
    bool tableExists = false;
    if (!problem) {
        sqlite3_busy_timeout(db_.get(), kOpenBusyTimeoutMs);
        problem = checkIntegrity();
    }
    if (!problem) problem = checkShape(tableExists);
    if (!problem && tableExists) problem = loadAll(file);
    if (problem) {
        dropConnection();
        return problem;
    }
    closeKeepingValues();
    return std::nullopt;
}

std::optional<std::string> SettingsStore::createFresh(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    std::optional<OpenProblem> problem;
    if (rc != SQLITE_OK) {
        problem = problemFrom(rc, db_.get());
    } else {
        problem = prepareConnection(file);
    }
    if (!problem) return std::nullopt;
    dropConnection();
    return "a fresh file " + problem->description;
}

void SettingsStore::useMemoryOnly(const fs::path& intended, std::string_view reason) {
    dropConnection();
    file_.clear();
    log_.error("settings: cannot use save file " + quoted(intended) + ": " + std::string(reason) +
               "; keeping settings in memory only, progress will not be saved this session");
    openMemoryDatabase();
}

void SettingsStore::openMemoryDatabase() {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK || prepareConnection({})) {
        // Only a failed allocation gets here. The maps alone still carry the session.
        closeKeepingValues();
        log_.warning("settings: in-memory database unavailable; keeping settings in plain memory");
    }
}

std::optional<SettingsStore::OpenProblem> SettingsStore::prepareConnection(const fs::path& file) {
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);

    if (!file.empty()) {
        // WAL with synchronous=NORMAL makes a finished commit survive the process being
        // killed, at the price of one fsync per checkpoint rather than per frame. A browser's
        // file system has no shared memory for WAL's index: there the journal is deleted
        // after each commit instead.
#ifdef __EMSCRIPTEN__
        const char* wanted = "delete";
#else
        const char* wanted = "wal";
#endif
        sqlite3_stmt* raw = nullptr;
        int rc = prepare(db, (std::string("PRAGMA journal_mode=") + wanted).c_str(), &raw);
        Statement journal(raw);
        if (rc != SQLITE_OK) return problemFrom(rc, db);
        rc = sqlite3_step(journal.get());
        if (rc != SQLITE_ROW) return problemFrom(rc, db);
        const std::string mode = columnText(journal.get(), 0);
        if (!equalsIgnoringCase(mode, wanted)) {
            log_.warning("settings: save file " + quoted(file) + " stays in journal mode '" + mode +
                         "'; saves still work but cost more");
        }
    }
    for (const char* sql : {"PRAGMA synchronous=NORMAL", kCreateTable}) {
        if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return problemFrom(rc, db);
    }

    const std::pair<Statement*, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) "
         "VALUES(?1, ?2, ?3, ?4)"},
        {&erase_, "DELETE FROM settings WHERE key = ?1"},
    };
    for (const auto& [slot, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        const int rc = prepare(db, sql, &raw);
        slot->reset(raw);
        if (rc != SQLITE_OK) return problemFrom(rc, db);
    }
    return std::nullopt;
}

std::optional<SettingsStore::OpenProblem> SettingsStore::checkHeader(const fs::path& file) {
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    char header[kMagic.size()] = {};
    in.read(header, static_cast<std::streamsize>(sizeof header));
    const auto got = static_cast<size_t>(in.gcount());
    if (!in && !in.eof()) {
        // Not the bytes' fault: a permission or a failing disk is not cured by renaming.
        return OpenProblem{
            "cannot be read (" + std::error_code(errno, std::generic_category()).message() + ")",
            false};
    }
    // An empty file is a database with nothing in it yet.
    if (got == 0 || std::string_view(header, got) == kMagic) return std::nullopt;
    return OpenProblem{"is not a database (no SQLite header)", true};
}

std::optional<SettingsStore::OpenProblem> SettingsStore::checkIntegrity() {
    sqlite3* db = db_.get();
    sqlite3_stmt* raw = nullptr;
    // Preparing already reads the schema, which is where a file of garbage gives itself away.
    int rc = prepare(db, "PRAGMA quick_check", &raw);
    Statement check(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc == SQLITE_ROW && columnText(check.get(), 0) == "ok") return std::nullopt;
    if (rc == SQLITE_ROW) {
        // The report can run to many lines; the first few, on one line, say enough.
        constexpr int kFindingsShown = 3;
        std::string findings;
        for (int shown = 0; rc == SQLITE_ROW && shown < kFindingsShown; ++shown) {
            if (!findings.empty()) findings += "; ";
            findings += columnText(check.get(), 0);
            rc = sqlite3_step(check.get());
        }
        if (rc == SQLITE_ROW) findings += "; ...";
        for (char& c : findings) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        return OpenProblem{"failed its integrity check (" + findings + ")", true};
    }
    if (rc == SQLITE_DONE) return std::nullopt;
    return problemFrom(rc, db);
}

std::optional<SettingsStore::OpenProblem> SettingsStore::checkShape(bool& tableExists) {
    sqlite3* db = db_.get();

    sqlite3_stmt* raw = nullptr;
    int rc = prepare(db,
                     "SELECT type FROM sqlite_master "
                     "WHERE lower(name) = 'settings' AND type IN ('table', 'view')",
                     &raw);
    Statement kind(raw);
    if (rc != SQLITE_OK) return problemFrom(rc, db);
    rc = sqlite3_step(kind.get());
    if (rc == SQLITE_DONE) {
        // A database without our table is just an older or empty one; it gets the table.
        tableExists = false;
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) return problemFrom(rc, db);
    if (columnText(kind.get(), 0) != "table") {
        return OpenProblem{"has a settings view where its table should be", true};
    }
    tableExists = true;

    struct Column {
        std::string_view name;
        std::string_view type;
        bool primaryKey;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", true},
        {"kind", "INTEGER", false},
        {"int_value", "INTEGER", false},
        {"text_value", "TEXT", false},
    };

    rc = prepare(db, "SELECT name, type, pk FROM pragma_table_info('settings') ORDER BY cid", &raw);
    Statement columns(raw);
    if (rc != SQLITE_OK) return problemFrom(rc, db);
    std::string found;
    bool matches = true;
    size_t count = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const std::string name = columnText(columns.get(), 0);
        const std::string type = columnText(columns.get(), 1);
        const bool primaryKey = sqlite3_column_int(columns.get(), 2) != 0;
        if (!found.empty()) found += ", ";
        found += name + (type.empty() ? "" : " " + type) + (primaryKey ? " primary key" : "");
        if (count >= std::size(kExpected)) {
            matches = false;
        } else {
            const Column& want = kExpected[count];
            matches = matches && equalsIgnoringCase(name, want.name) &&
                      equalsIgnoringCase(type, want.type) && primaryKey == want.primaryKey;
        }
        ++count;
    }
    if (rc != SQLITE_DONE) return problemFrom(rc, db);
    if (matches && count == std::size(kExpected)) return std::nullopt;
    return OpenProblem{"has a settings table of the wrong shape (columns: " + found + ")", true};
}

std::optional<SettingsStore::OpenProblem> SettingsStore::loadAll(const fs::path& file) {
    sqlite3* db = db_.get();
    sqlite3_stmt* raw = nullptr;
    int rc = prepare(db, "SELECT key, kind, int_value, text_value FROM settings", &raw);
    Statement rows(raw);
    size_t unreadable = 0;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = rows.get();
            if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
                ++unreadable;
                continue;
            }
            std::string key = columnText(row, 0);
            const int kind = sqlite3_column_int(row, 1);
            if (kind == kIntKind && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
                const sqlite3_int64 value = sqlite3_column_int64(row, 2);
                if (value >= std::numeric_limits<int>::min() &&
                    value <= std::numeric_limits<int>::max()) {
                    saved_.insert_or_assign(std::move(key), Value(static_cast<int>(value)));
                    continue;
                }
            } else if (kind == kTextKind && sqlite3_column_type(row, 3) != SQLITE_NULL) {
                saved_.insert_or_assign(std::move(key), Value(columnText(row, 3)));
                continue;
            }
            ++unreadable;
        }
    }
    if (rc != SQLITE_DONE) return problemFrom(rc, db);
    if (unreadable > 0) {
        // Hand-edited or from a newer build. Left on disk untouched unless the game sets the
        // same key again.
        log_.warning("settings: ignored " + std::to_string(unreadable) + " unreadable entr" +
                     (unreadable == 1 ? "y" : "ies") + " in save file " + quoted(file));
    }
    return std::nullopt;
}

void SettingsStore::dropConnection() {
    closeKeepingValues();
    saved_.clear();
}

void SettingsStore::closeKeepingValues() {
    for (Statement* statement : {&begin_, &commit_, &rollback_, &upsert_, &erase_})
        statement->reset();
    db_.reset();
}

const SettingsStore::Value* SettingsStore::lookup(std::string_view key) const {
    if (auto change = pending_.find(key); change != pending_.end())
        return change->second ? &*change->second : nullptr;
    if (auto stored = saved_.find(key); stored != saved_.end()) return &stored->second;
    return nullptr;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Value* value = lookup(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

std::string SettingsStore::getText(std::string_view key, std::string_view fallback) const {
    const Value* value = lookup(key);
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    return std::string(fallback);
}

bool SettingsStore::has(std::string_view key) const {
    return lookup(key) != nullptr;
}

void SettingsStore::setInt(std::string_view key, int value) {
    stage(key, Value(value));
}

void SettingsStore::setText(std::string_view key, std::string_view value) {
    stage(key, Value(std::string(value)));
}

void SettingsStore::remove(std::string_view key) {
    stage(key, std::nullopt);
}

// Pending holds only real differences from the file, so a value put back before the frame
// ends, or a set to what is already stored, leaves nothing to write.
void SettingsStore::stage(std::string_view key, std::optional<Value> value) {
    const auto stored = saved_.find(key);
    const bool matchesFile = stored == saved_.end() ? !value : value && *value == stored->second;
    if (matchesFile) {
        if (auto change = pending_.find(key); change != pending_.end()) pending_.erase(change);
        return;
    }
    if (auto change = pending_.find(key); change != pending_.end()) {
        change->second = std::move(value);
    } else {
        pending_.emplace(std::string(key), std::move(value));
    }
}

bool SettingsStore::commit() {
    std::string failure;
    if (tryCommit(failure)) return true;
    reportCommitFailure(failure);
    return false;
}

bool SettingsStore::commitWaiting(std::chrono::milliseconds limit, std::string& failure) {
    if (pending_.empty()) return true;
    constexpr auto kLongest = std::chrono::milliseconds(std::numeric_limits<int>::max());
    const int waitMs =
        static_cast<int>(std::clamp(limit, std::chrono::milliseconds(0), kLongest).count());
    if (db_) sqlite3_busy_timeout(db_.get(), waitMs);
    const bool ok = tryCommit(failure);
    if (db_) sqlite3_busy_timeout(db_.get(), 0);
    return ok;
}

bool SettingsStore::tryCommit(std::string& failure) {
    if (pending_.empty()) return true;
    if (db_ && !writePending(failure)) return false;
    for (auto& [key, value] : pending_) {
        if (value) {
            saved_.insert_or_assign(key, std::move(*value));
        } else if (auto stored = saved_.find(key); stored != saved_.end()) {
            saved_.erase(stored);
        }
    }
    pending_.clear();
    ++transactions_;
    if (!lastCommitFailure_.empty()) {
        lastCommitFailure_.clear();
        log_.info("settings: saving works again");
    }
    return true;
}

bool SettingsStore::writePending(std::string& failure) {
    sqlite3* db = db_.get();
    auto fail = [&](sqlite3_stmt* statement) {
        // Read the message before the rollback replaces it.
        failure = sqlite3_errmsg(db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (!sqlite3_get_autocommit(db) && runOnce(rollback_.get()) != SQLITE_DONE)
            sqlite3_reset(rollback_.get());
        return false;
    };

    if (runOnce(begin_.get()) != SQLITE_DONE) return fail(begin_.get());
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
        int rc = bindText(statement, 1, key);
        if (value && rc == SQLITE_OK) {
            if (const int* number = std::get_if<int>(&*value)) {
                rc = sqlite3_bind_int(statement, 2, kIntKind);
                if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 3, *number);
                if (rc == SQLITE_OK) rc = sqlite3_bind_null(statement, 4);
            } else {
                rc = sqlite3_bind_int(statement, 2, kTextKind);
                if (rc == SQLITE_OK) rc = sqlite3_bind_null(statement, 3);
                if (rc == SQLITE_OK) rc = bindText(statement, 4, std::get<std::string>(*value));
            }
        }
        if (rc != SQLITE_OK) return fail(statement);
        if (sqlite3_step(statement) != SQLITE_DONE) return fail(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    if (runOnce(commit_.get()) != SQLITE_DONE) return fail(commit_.get());
    return true;
}

void SettingsStore::reportCommitFailure(const std::string& failure) {
    const std::string line = "settings: could not save " + std::to_string(pending_.size()) +
                             " change(s) to " + (file_.empty() ? "memory" : quoted(file_)) + ": " +
                             failure + "; they stay pending and will be retried";
    // The game retries every frame; one line per kind of failure, not sixty a second.
    if (failure == lastCommitFailure_) {
        log_.debug(line);
    } else {
        log_.error(line);
    }
    lastCommitFailure_ = failure;
}

}  // namespace engine
