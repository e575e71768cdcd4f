#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The saved progress: small integer and text values by key, kept in one SQLite file.
//
// Everything is read into memory when the store opens, so getters never touch the disk
// and a set is visible at once. Changes wait until commit(), which the game calls at the
// end of every frame, so a burst of sets costs one transaction and a frame with no
// changes costs nothing.
//
// A save file that cannot be used is never a reason to stop the game or to lose the
// player's data: a damaged regular file is renamed aside for a human to look at and play
// goes on with a fresh file (or, if even that is impossible, with memory only). Anything
// that is not a regular file (a device, a folder, a link to either) is never touched.
// A file that can be read but not written (read-only, or locked by another program when
// the game starts) is read, so the player sees their progress, and the session runs on
// in memory.
//
// A commit never waits for another program's lock: the changes stay pending and a later
// frame writes them. Only the last commit, when the store closes, waits a bounded time.
//
// Not thread-safe; the game touches it from the main thread only.
class SettingsStore {
  public:
    enum class Access {
        ReadWrite,
        // Read the file and never write, rename or create anything. What the store falls
        // back to for a file it cannot write; asking for it directly lets the behaviour be
        // seen where file permissions do not apply (as root).
        ReadOnly,
    };

    // How long closing waits for another program's lock before the last changes are lost.
    static constexpr std::chrono::milliseconds kDefaultCloseWait{5000};

    // Never throws for a bad or unreachable file; see movedAside(), readOnly() and file().
    static std::unique_ptr<SettingsStore> openFile(const std::filesystem::path& file, Logger& log,
                                                   const Clock& clock,
                                                   Access access = Access::ReadWrite);
    // Same behaviour with nothing on disk.
    static std::unique_ptr<SettingsStore> inMemory(Logger& log);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // Commits what is pending, waiting up to closeWait() for a lock, then closes.
    ~SettingsStore();

    // The fallback is returned when the key is absent or holds the other kind of value.
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getText(std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setText(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // Writes every pending change in one transaction, without waiting for a lock another
    // program holds. On failure the changes stay pending so the next call retries them;
    // returns false and logs why (once per kind of failure).
    bool commit();
    // The same, but waits up to `limit` for a lock. Returns false with the changes still
    // pending and `failure` saying why; logs nothing.
    bool commitWaiting(std::chrono::milliseconds limit, std::string& failure);
    std::chrono::milliseconds closeWait() const { return closeWait_; }
    void setCloseWait(std::chrono::milliseconds wait) { closeWait_ = wait; }
    size_t pendingCount() const { return pending_.size(); }
    // Commits that actually wrote something.
    uint64_t committedTransactions() const { return transactions_; }

    // The file the store writes to; empty when it lives in memory only.
    const std::filesystem::path& file() const { return file_; }
    // Set when the values were read from a save file that this session does not write.
    bool readOnly() const { return readOnly_; }
    // Set when an unusable file was found at open and renamed aside.
    bool movedAside() const { return !movedAsidePath_.empty(); }
    std::filesystem::path movedAsidePath() const { return movedAsidePath_; }

  private:
    using Value = std::variant<int, std::string>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Why an existing file was not usable, and whether that is the file's fault (so it
    // is moved aside) or something passing, like another program holding a lock.
    struct OpenProblem {
        std::string description;
        bool fileIsBad = true;
    };

    explicit SettingsStore(Logger& log) : log_(log) {}
    static OpenProblem problemFrom(int rc, sqlite3* db);

    void openOnDisk(const std::filesystem::path& file, const Clock& clock, Access access);
    std::optional<OpenProblem> adoptExisting(const std::filesystem::path& file);
    // Loads the values of a file that cannot be written and carries on in memory; says why
    // when even reading failed.
    std::optional<OpenProblem> adoptReadOnly(const std::filesystem::path& file,
                                             std::string_view why);
    std::optional<OpenProblem> loadReadOnly(const std::filesystem::path& file, bool ignoreLocks);
    void continueReadOnly(const std::filesystem::path& file, std::string_view why);
    std::optional<std::string> createFresh(const std::filesystem::path& file);
    void useMemoryOnly(const std::filesystem::path& intended, std::string_view reason);
    void openMemoryDatabase();

    // Inspection and loading run before anything is written, so a file found bad is moved
    // aside exactly as it was found; prepareConnection then sets up pragmas, table and
    // statements for every way of opening.
    // An empty path means the in-memory database.
    std::optional<OpenProblem> prepareConnection(const std::filesystem::path& file);
    std::optional<OpenProblem> checkHeader(const std::filesystem::path& file);
    std::optional<OpenProblem> checkIntegrity();
    std::optional<OpenProblem> checkShape(bool& tableExists);
    std::optional<OpenProblem> loadAll(const std::filesystem::path& file);
    void dropConnection();
    // Closes the database but keeps the values read from it.
    void closeKeepingValues();

    void stage(std::string_view key, std::optional<Value> value);
    const Value* lookup(std::string_view key) const;
    bool tryCommit(std::string& failure);
    bool writePending(std::string& failure);
    void reportCommitFailure(const std::string& failure);

    Logger& log_;
    std::filesystem::path file_;
    std::filesystem::path movedAsidePath_;
    bool readOnly_ = false;
    std::chrono::milliseconds closeWait_ = kDefaultCloseWait;

    // Declared before the statements so it outlives them on destruction.
    Database db_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement upsert_;
    Statement erase_;

    // What the file holds, and what differs from it (nullopt means "delete").
    std::map<std::string, Value, std::less<>> saved_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    uint64_t transactions_ = 0;
    // The last failure already reported, so a full disk does not log every frame.
    std::string lastCommitFailure_;
};

}  // namespace engine
