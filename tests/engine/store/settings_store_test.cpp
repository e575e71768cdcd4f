/*
 * Checks a key and value store kept in a SQLite file: what survives closing, a kill, a lock or a
 * damaged file, and what is logged when saving is impossible. Changes collect in memory, are
 * visible to reads at once and reach the file together at commit or close. Most tests work through
 * the fixture's open and then look at the file through RawDb, a separate connection, or compare
 * raw bytes and folder listings. Error lines are counted as well as read, because a problem has to
 * be reported once and not every frame.
 */
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "temp_dir.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a result of "" means absent or empty.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The suffix is joined to the file name itself, so save.db becomes save.db-wal; the / operator
// would make it an entry in a folder called save.db.
fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Bytes that no SQLite header starts with, long enough to look like a real file.
std::string garbage(size_t size, unsigned seed) {
    // The same size and seed give the same bytes every time, so a test can call this again to
    // compare instead of keeping a copy. The opening text is 26 bytes long and a smaller size
    // still returns all of it.
    std::string bytes = "this was a save file once\n";
    unsigned state = seed;
    while (bytes.size() < size) {
        // Unsigned arithmetic wraps by definition, which keeps the sequence the same everywhere.
        // The byte is taken from bit 16 upwards because the low bits of such a generator repeat
        // after a short period.
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
    }
    return bytes;
}

// A connection of our own, for building files the store did not write and for looking at
// what it did write without going through it.
class RawDb {
  public:
    // Creates the file if it does not exist, which is how the damaged and foreign databases below
    // come about.
    explicit RawDb(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Waits up to one second for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 1000);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    // A copy would close the same connection a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* get() const { return db_; }

    // An SQL error is recorded as a test failure and also returned as false, so callers that
    // depend on the statement can stop with ASSERT_TRUE. The message is allocated by SQLite and
    // has to be released with sqlite3_free.
    bool exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        if (message) {
            ADD_FAILURE() << sql << ": " << message;
            sqlite3_free(message);
        }
        return rc == SQLITE_OK;
    }

    // Gives the first column of the first row, or -1 when the statement fails or has no row. A
    // NULL comes back as 0, as sqlite3_column_int64 converts it.
    int64_t scalar(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        int64_t result = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int64(statement, 0);
        // Finalizing also ends the read, so no lock is left behind on the file. It does nothing
        // for the null statement a failed prepare leaves.
        sqlite3_finalize(statement);
        return result;
    }

    // Exactly what is in text_value for the key, looked up with the key bound as bytes.
    std::optional<std::string> storedText(std::string_view key) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        sqlite3_prepare_v2(db_, "SELECT text_value FROM settings WHERE key = ?1", -1, &statement,
                           nullptr);
        // The explicit length lets a key contain zero bytes, and SQLITE_TRANSIENT makes SQLite
        // take its own copy of the bytes.
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The text is fetched before its length is asked for, since the byte count refers to
            // the converted text. Building the string from both keeps zero bytes within the value.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return result;
    }

    // Changes whenever another connection has committed to the file since we last asked.
    int64_t dataVersion() { return scalar("PRAGMA data_version"); }

    // Close without folding the log into the main file, as a killed process would leave it.
    void keepLogOnClose() {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    }

  private:
    sqlite3* db_ = nullptr;
};

// What a folder holds, by name: the kind of each entry (links not followed), the target
// of each link and a digest of each file's bytes, to show that nothing was renamed or
// replaced.
std::map<std::string, std::string> listing(const fs::path& dir) {
    // A sorted map makes two listings comparable with ==, whatever order the folder is read in.
    // Entries inside subfolders are not visited.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::file_status own = fs::symlink_status(entry.path());
        std::string what = std::to_string(static_cast<int>(own.type()));
        if (fs::is_symlink(own)) what += " -> " + fs::read_symlink(entry.path()).string();
        // Other kinds are left unread; opening a named pipe for reading would wait for a writer.
        if (fs::is_regular_file(own))
            what += " bytes " + std::to_string(std::hash<std::string>{}(readBytes(entry.path())));
        entries[entry.path().filename().string()] = what;
    }
    return entries;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Every store made here shares the fixture's log and clock, so errors() sees its messages and
    // the moved-aside names carry the fixed time.
    std::unique_ptr<SettingsStore> open(
        const fs::path& file, SettingsStore::Access access = SettingsStore::Access::ReadWrite) {
        return SettingsStore::openFile(file, log_, clock_, access);
    }

    // A save the game could have left: a few values, closed cleanly.
    void makeSave(const fs::path& file) {
        // The store closes at the end of this function. A failed ASSERT leaves the function and
        // not the calling test, though the test is still marked as failed.
        auto store = open(file);
        store->setInt("coins", 777);
        store->setText("scene", "forest-3");
        ASSERT_TRUE(store->commit());
    }

    fs::path save() const { return dir_ / "save.db"; }

    // Lines of other levels are skipped, so tests that count errors do not depend on informational
    // messages.
    std::vector<std::string> errors() const {
        std::vector<std::string> lines;
        for (const auto& line : captured_.lines()) {
            if (line.level == LogLevel::Error) lines.push_back(line.text);
        }
        return lines;
    }

    // Members are initialised in this order: the folder before the path taken from it, the
    // captured log before the logger that writes to its sink.
    testing_support::TempDir scratch_;
    const fs::path dir_ = scratch_.path();
    CapturedLog captured_;
    Logger log_{captured_.sink()};
    // Stands at 09:30:05 on 14 March 2026 and is not advanced here, so a file moved aside ends in
    // .corrupt-20260314-093005.
    ManualClock clock_{DateTime::fromParts(2026, 3, 14, 9, 30, 5)};
};

// Each block closes its store before the next one opens the file, so every value read there has
// come from disk.
TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopening) {
    // The folders do not exist yet; a first launch has to make them.
    const fs::path file = dir_ / "profiles" / "slot1" / "save.db";
    {
        auto store = open(file);
        // A path in file() is the sign that the store is backed by that file; it is empty when the
        // store lives in memory.
        EXPECT_EQ(store->file(), file);
        store->setInt("level", 12);
        // The two ends of the int range show that the stored integers are neither narrowed nor
        // wrapped on the way back.
        store->setInt("lowest", INT_MIN);
        store->setInt("highest", INT_MAX);
        store->setInt("zero", 0);
        store->setText("name", "Ada");
        store->setText("blank", "");
        store->setText("glyphs", "墨 flow ✓");
        store->setInt("tutorial.shown", 1);
        EXPECT_TRUE(store->commit());
    }
    {
        auto store = open(file);
        EXPECT_EQ(store->getInt("level"), 12);
        EXPECT_EQ(store->getInt("lowest"), INT_MIN);
        EXPECT_EQ(store->getInt("highest"), INT_MAX);
        EXPECT_TRUE(store->has("zero"));
        EXPECT_EQ(store->getText("name"), "Ada");
        EXPECT_TRUE(store->has("blank"));
        // The fallback differs from the stored value, so this fails if an empty text is treated as
        // an absent key.
        EXPECT_EQ(store->getText("blank", "fallback"), "");
        EXPECT_EQ(store->getText("glyphs"), "墨 flow ✓");

        store->remove("tutorial.shown");
        // The same key changes from an integer to a text. After reopening, getInt must give its
        // fallback, which shows that the old number does not linger beside the new text.
        store->setText("level", "twelve");
        // No commit: closing the store has to save these.
    }
    {
        auto store = open(file);
        EXPECT_FALSE(store->has("tutorial.shown"));
        EXPECT_EQ(store->getText("level"), "twelve");
        EXPECT_EQ(store->getInt("level", -1), -1);
        EXPECT_EQ(store->getInt("highest"), INT_MAX);
    }
    EXPECT_TRUE(errors().empty());
}

// A value answers only to the getter of its own kind. The text "42" is not parsed into a number,
// and the integer 7 is not printed as text.
TEST_F(SettingsStoreTest, GettersFallBackForAbsentKeysAndTheOtherKind) {
    auto store = SettingsStore::inMemory(log_);
    store->setInt("coins", 7);
    store->setText("title", "seven");
    store->setText("digits", "42");
    store->setInt("removed", 1);
    ASSERT_TRUE(store->commit());
    store->remove("removed");  // still pending: reads must already see it gone

    struct Case {
        const char* key;
        bool has;
        int asInt;
        const char* asText;
    };
    // Every lookup passes -1 and "fb" as fallbacks, neither of which is stored, so a fallback
    // cannot be mistaken for a value.
    const Case cases[] = {
        {"absent", false, -1, "fb"}, {"coins", true, 7, "fb"},     {"title", true, -1, "seven"},
        {"digits", true, -1, "42"},  {"removed", false, -1, "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->has(c.key), c.has);
        EXPECT_EQ(store->getInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->getText(c.key, "fb"), c.asText);
    }
    // Without an explicit fallback, an absent key reads as 0 or as empty text.
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getText("absent"), "");
}

// Each string serves as a key and as its own value, so wrong quoting on either side would lose the
// row, change it or damage the table.
TEST_F(SettingsStoreTest, KeysAndTextsWithSqlInThemAreStoredVerbatim) {
    // The entry with a zero byte is built with its length of 10, since a plain literal would end
    // after "nul". The empty string is included as a valid key.
    const std::vector<std::string> hostile = {
        "it's",
        "\"double\" and 'single'",
        "'; DROP TABLE settings; --",
        "x'); DELETE FROM settings WHERE ('1'='1",
        "?1 :key @key $key %s %n",
        "back\\slash;",
        std::string("nul\0inside", 10),
        "",
    };
    {
        auto store = open(save());
        for (size_t i = 0; i < hostile.size(); ++i) {
            store->setText(hostile[i], hostile[i]);
            // The suffix keeps the integer apart from the text stored under the same string. Eight
            // strings therefore give 16 rows, which the count below expects.
            store->setInt(hostile[i] + "#n", static_cast<int>(i));
        }
        ASSERT_TRUE(store->commit());
    }

    auto store = open(save());
    RawDb raw(save());
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"),
              static_cast<int64_t>(2 * hostile.size()));
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(hostile[i]));
        EXPECT_EQ(store->getText(hostile[i]), hostile[i]);
        EXPECT_EQ(store->getInt(hostile[i] + "#n", -1), static_cast<int>(i));
        // Read past the store: escaping on writing that is undone on reading would satisfy the
        // store's own getter but not this line.
        EXPECT_EQ(raw.storedText(hostile[i]), hostile[i]);
    }
}

// Pending changes are compared with the committed state, not counted as calls. Setting n from 5 to
// 6 and back to 5 leaves nothing to write.
TEST_F(SettingsStoreTest, ChangesThatEndWhereTheyStartedWriteNothing) {
    struct Case {
        const char* name;
        // Applied to a store that has already committed n = 5 and t = "hi".
        std::function<void(SettingsStore&)> act;
        bool writes;
    };
    const Case cases[] = {
        {"same int", [](SettingsStore& s) { s.setInt("n", 5); }, false},
        {"same text", [](SettingsStore& s) { s.setText("t", "hi"); }, false},
        {"set and set back",
         [](SettingsStore& s) {
             s.setInt("n", 6);
             s.setInt("n", 5);
         },
         false},
        {"remove and restore",
         [](SettingsStore& s) {
             s.remove("t");
             s.setText("t", "hi");
         },
         false},
        {"remove absent", [](SettingsStore& s) { s.remove("nothing"); }, false},
        {"add and remove",
         [](SettingsStore& s) {
             s.setInt("fresh", 1);
             s.remove("fresh");
         },
         false},
        // The controls: same digits but another kind, and a real change, do write.
        {"text holding the same digits", [](SettingsStore& s) { s.setText("n", "5"); }, true},
        {"different int", [](SettingsStore& s) { s.setInt("n", 6); }, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A file for each case, so that a case that writes cannot change the starting point of the
        // next.
        const fs::path file = dir_ / ("case" + std::to_string(i) + ".db");
        auto store = open(file);
        store->setInt("n", 5);
        store->setText("t", "hi");
        ASSERT_TRUE(store->commit());

        RawDb observer(file);
        // SQLite changes this number for commits made by other connections, so it reveals a write
        // by the store even if the store's own counter missed it. It has to be read after the
        // first commit and on the same connection as the later reading.
        const int64_t versionBefore = observer.dataVersion();
        const uint64_t transactionsBefore = store->committedTransactions();

        c.act(*store);
        // Each of the two writing cases touches one key, so one pending entry is the most a case
        // may leave.
        EXPECT_EQ(store->pendingCount(), c.writes ? 1u : 0u);
        // With nothing to write, commit still reports success, and the next two lines require that
        // no transaction took place.
        EXPECT_TRUE(store->commit());
        EXPECT_EQ(store->committedTransactions(), transactionsBefore + (c.writes ? 1 : 0));
        EXPECT_EQ(observer.dataVersion() != versionBefore, c.writes);
    }
}

// However many keys changed, one commit is one transaction.
TEST_F(SettingsStoreTest, AFrameOfManyChangesIsOneTransaction) {
    auto store = open(save());
    store->setInt("old", 1);
    ASSERT_TRUE(store->commit());
    const uint64_t before = store->committedTransactions();

    for (int i = 0; i < 300; ++i) {
        store->setInt("cell." + std::to_string(i), i);
        store->setText("note." + std::to_string(i), "drawn " + std::to_string(i));
    }
    store->setInt("cell.0", -1);  // the last set in a frame wins
    store->remove("old");
    // 300 integers, 300 texts and one removal make 601. The second set of cell.0 replaces its
    // pending entry instead of adding another.
    EXPECT_EQ(store->pendingCount(), 601u);
    EXPECT_EQ(store->getInt("cell.0"), -1);

    ASSERT_TRUE(store->commit());
    EXPECT_EQ(store->committedTransactions(), before + 1);
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_TRUE(store->commit());  // the next, quiet frame
    EXPECT_EQ(store->committedTransactions(), before + 1);

    // Closes the store first, so the rows counted next come from what is on disk.
    store.reset();
    RawDb raw(save());
    // One old row plus 600 new ones, less the removed one, leaves 600. The 601st pending change
    // was a deletion.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), 600);
    EXPECT_EQ(raw.scalar("SELECT int_value FROM settings WHERE key = 'cell.0'"), -1);
}

// The child writes, commits and kills itself with SIGKILL, so no destructor and no closing of the
// database runs. The parent then opens what is left.
TEST_F(SettingsStoreTest, ACommittedChangeSurvivesTheProcessBeingKilled) {
    const fs::path file = save();
    {
        // Closed again before the fork, because a SQLite connection must not be carried into a
        // child process.
        auto store = open(file);
        store->setInt("from.before", 1);
        ASSERT_TRUE(store->commit());
    }

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only what the game would do, then die without any cleanup.
        Logger quiet([](LogLevel, std::string_view) {});
        // The child makes its own log and clock and shares nothing with the fixture but the path.
        ManualClock clock;
        auto store = SettingsStore::openFile(file, quiet, clock);
        store->setInt("checkpoint", 42);
        store->setText("scene", "forest-3");
        const bool saved = store->commit();
        // Set after the commit, so it exists only in the child's memory and must not be found
        // afterwards.
        store->setInt("never.committed", 7);
        // _exit skips destructors and the test framework's exit handlers, which belong to the
        // parent. Code 3 tells a failed commit apart from a kill that did not take effect, code 4.
        if (!saved) ::_exit(3);
        ::raise(SIGKILL);
        ::_exit(4);
    }

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An ordinary exit means the child failed before the kill, and its code is printed to say
    // which step.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // The commit lives only in the log the dead process left, so reopening has to recover it.
    EXPECT_TRUE(fs::exists(withSuffix(file, "-wal")));

    auto store = open(file);
    // A log left by a dead process is normal and must not be taken for damage.
    EXPECT_FALSE(store->movedAside());
    EXPECT_EQ(store->getInt("checkpoint"), 42);
    EXPECT_EQ(store->getText("scene"), "forest-3");
    EXPECT_EQ(store->getInt("from.before"), 1);
    EXPECT_FALSE(store->has("never.committed"));
    EXPECT_TRUE(errors().empty());
}

// The same, many times over, with the kill landing wherever the child happens to be:
// mid-transaction, mid-checkpoint, between frames. Every commit the child reported done
// must be there afterwards, all of one transaction or none of it, and the file must pass
// SQLite's own integrity check.
TEST_F(SettingsStoreTest, KilledAtRandomMomentsTheSaveKeepsEveryCommitThatWasDone) {
    // The file is kept through all rounds, so every round also recovers from the kill before it.
    const fs::path file = save();
    // The fixed seed repeats the number of acknowledgements per round. Where the kill lands within
    // the child's work still varies with scheduling.
    std::mt19937 pick(20261224);
    int highest = 0;
    for (int round = 0; round < 25; ++round) {
        // The child sends a frame's number through this pipe once its commit has returned, so the
        // parent knows which commits were reported done.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(fds[0]);
            Logger quiet([](LogLevel, std::string_view) {});
            ManualClock clock;
            auto store = SettingsStore::openFile(file, quiet, clock);
            // The loop has no end of its own and goes on from the stored counter, so frame numbers
            // keep rising from one round to the next.
            for (int frame = store->getInt("frame") + 1;; ++frame) {
                store->setInt("frame", frame);
                // A frame's worth of changes that must land together with the counter.
                for (int k = 0; k < 20; ++k) {
                    store->setText("cell." + std::to_string(k), "frame " + std::to_string(frame));
                }
                // The number is sent only after a successful commit. After a failed one the
                // changes stay pending and the next frame tries again.
                if (store->commit() && ::write(fds[1], &frame, sizeof frame) != sizeof frame) {
                    ::_exit(3);
                }
            }
        }
        ::close(fds[1]);
        // Let it get some way, then kill it wherever it is.
        const int acks = std::uniform_int_distribution<int>(1, 40)(pick);
        // frame ends up holding the last number received. The parent has closed its own writing
        // end, so a child that dies early ends the reads instead of leaving them waiting.
        int done = 0, frame = 0;
        while (done < acks && ::read(fds[0], &frame, sizeof frame) == sizeof frame) ++done;
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child to be gone makes sure its file locks are released before the file
        // is opened here.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child stopped by itself";
        // Fewer numbers than asked for would mean the child stopped early, and the round would
        // prove less than it claims.
        ASSERT_EQ(done, acks) << "round " << round;

        {
            // Scoped so that this connection is closed again before the store opens the file.
            RawDb raw(file);
            sqlite3_stmt* check = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(raw.get(), "PRAGMA integrity_check", -1, &check, nullptr),
                      SQLITE_OK);
            // A sound database answers with the single row "ok"; otherwise the first row describes
            // a problem.
            ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok")
                << "round " << round;
            sqlite3_finalize(check);
        }
        auto store = open(file);
        EXPECT_FALSE(store->movedAside()) << "round " << round;
        const int stored = static_cast<int>(store->getInt("frame"));
        // More than frame is allowed, because the child may have committed again before the kill
        // without its number being read. If 14 was the last one read, 15 may be stored, but 13
        // would be a lost commit.
        EXPECT_GE(stored, frame) << "round " << round << ": a commit reported done was lost";
        // At least one number was read in this round, so the counter must have moved past the
        // previous round's value.
        EXPECT_GT(stored, highest) << "round " << round;
        // All 20 texts have to name the same frame as the counter, since they were written in one
        // transaction with it.
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(store->getText("cell." + std::to_string(k)),
                      "frame " + std::to_string(stored))
                << "round " << round << ": half a transaction";
        }
        highest = stored;
    }
    EXPECT_TRUE(errors().empty());
}

// One way for a save to be unusable: make creates the file, and the rest says what must be logged
// and found afterwards.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;  // what the log line has to say
    // Suffixes of the files that must have moved along with the main one and now stand beside it
    // under the new name.
    std::vector<std::string> companions;
    // Checks on the moved-aside file beyond its bytes.
    std::function<void(const fs::path&)> checkAside;
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the fixture's folder, log and clock with a parameter; the parameter interface is used
// because the fixture already derives from Test.
class SettingsStoreBadFile : public SettingsStoreTest,
                             public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SettingsStoreBadFile, IsMovedAsideAndAFreshStoreTakesOver) {
    const BadFileCase& c = GetParam();
    const fs::path file = save();
    c.make(file);
    std::map<std::string, std::string> before;
    // The bytes are taken before the store sees the file, to show later that moving aside is a
    // rename and not a rewrite. The log is compared when the case has one.
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(withSuffix(file, suffix)))
            before[suffix] = readBytes(withSuffix(file, suffix));
    }

    auto store = open(file);
    const fs::path aside = dir_ / "save.db.corrupt-20260314-093005";
    // Asserted, as the path, the bytes and the message checked below all depend on the move having
    // happened.
    ASSERT_TRUE(store->movedAside());
    EXPECT_EQ(store->movedAsidePath(), aside);
    EXPECT_EQ(store->file(), file);
    for (const auto& [suffix, bytes] : before) {
        EXPECT_EQ(readBytes(withSuffix(aside, suffix)), bytes) << "suffix '" << suffix << "'";
    }
    for (const auto& suffix : c.companions) {
        EXPECT_TRUE(fs::exists(withSuffix(aside, suffix))) << suffix;
    }

    const auto lines = errors();
    // One line covers the whole event and has to name the original file, the new place and the
    // reason.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];

    // Nothing is carried over from the bad file; the store at the old path starts empty and can be
    // written.
    EXPECT_FALSE(store->has("level"));
    store->setInt("level", 3);
    EXPECT_TRUE(store->commit());
    store.reset();

    // A second opening must find a sound file: no new move and no second error.
    auto reopened = open(file);
    EXPECT_FALSE(reopened->movedAside());
    EXPECT_EQ(reopened->getInt("level"), 3);
    EXPECT_EQ(errors().size(), 1u);
    // Left to the end because opening the moved database with RawDb can fold its log in and change
    // the bytes compared above.
    if (c.checkAside) c.checkAside(aside);
}

// The cases run from bytes that are no database at all, through databases whose settings object
// has the wrong form, to one with the right table but a damaged page.
const BadFileCase kBadFiles[] = {
    {"Garbage",
     [](const fs::path& f) { writeBytes(f, garbage(5000, 1)); },
     "is not a database",
     {},
     nullptr},
    {"GarbageWithStrayCompanions",
     [](const fs::path& f) {
         writeBytes(f, garbage(5000, 2));
         // A log and a rollback journal that do not belong to any database still have to go along,
         // or they would lie beside the fresh file under the names SQLite looks for.
         writeBytes(withSuffix(f, "-wal"), garbage(700, 3));
         writeBytes(withSuffix(f, "-journal"), garbage(600, 4));
     },
     "is not a database",
     {"-wal", "-journal"},
     [](const fs::path& aside) {
         EXPECT_EQ(readBytes(withSuffix(aside, "-journal")), garbage(600, 4));
     }},
    {"WrongColumns",
     [](const fs::path& f) {
         RawDb raw(f);
         // The table has the expected name but other columns, so checking for the name alone would
         // not notice it.
         raw.exec("CREATE TABLE settings(name TEXT, value BLOB)");
         raw.exec("INSERT INTO settings VALUES('volume', x'0102')");
     },
     "wrong shape",
     {},
     nullptr},
    {"KeyIsNotThePrimaryKey",
     [](const fs::path& f) {
         RawDb raw(f);
         // The four columns are all there, but key is not unique, so this table could hold two
         // rows for one key.
         raw.exec(
             "CREATE TABLE settings(key TEXT, kind INTEGER NOT NULL, int_value INTEGER, "
             "text_value TEXT)");
     },
     "wrong shape",
     {},
     nullptr},
    {"ViewInsteadOfTable",
     [](const fs::path& f) {
         RawDb raw(f);
         // A view can have all the right column names and still cannot be inserted into like a
         // table.
         raw.exec(
             "CREATE VIEW settings AS SELECT 'k' AS key, 1 AS kind, 2 AS int_value, "
             "NULL AS text_value");
     },
     "view",
     {},
     nullptr},
    {"WrongShapeStillInTheLog",
     [](const fs::path& f) {
         RawDb raw(f);
         // In this mode new pages go to the log first. Together with keepLogOnClose it means that
         // the wrong table exists only in save.db-wal, so moving the main file alone would lose
         // it.
         raw.exec("PRAGMA journal_mode=WAL");
         raw.exec("CREATE TABLE settings(name TEXT PRIMARY KEY, value)");
         raw.exec("INSERT INTO settings VALUES('music', 80)");
         raw.keepLogOnClose();
     },
     "wrong shape",
     {"-wal", "-shm"},
     [](const fs::path& aside) {
         // Moved together, the pair still opens as the database it was.
         RawDb raw(aside);
         // Reads the row back from the moved pair, which works only if the log still belongs to
         // the file beside it.
         EXPECT_EQ(raw.scalar("SELECT value FROM settings WHERE name = 'music'"), 80);
     }},
    {"DamagedPages",
     [](const fs::path& f) {
         {
             // The inner block closes the connection, so everything is in the main file before its
             // bytes are read and altered.
             RawDb raw(f);
             raw.exec(
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "int_value INTEGER, text_value TEXT)");
             raw.exec("BEGIN");
             for (int i = 0; i < 400; ++i) {
                 // 400 rows with 40 characters of text each come to more than 16,000 bytes before
                 // keys and overhead, enough to fill several pages.
                 raw.exec("INSERT INTO settings VALUES('k" + std::to_string(i) + "', 2, NULL, '" +
                          std::string(40, 'v') + "')");
             }
             raw.exec("COMMIT");
         }
         std::string bytes = readBytes(f);
         // Makes sure the range overwritten next lies well inside the file.
         ASSERT_GT(bytes.size(), 4u * 4096u);
         const std::string noise = garbage(4096, 5);
         // Replaces bytes 8192 to 12287 and keeps the length. The header at the start is
         // untouched, so the file still opens as a database and the damage has to be found by the
         // integrity check.
         bytes.replace(2 * 4096, noise.size(), noise);
         writeBytes(f, bytes);
     },
     "failed its integrity check",
     {},
     nullptr},
};

// The case name becomes part of the test's name, so it may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock stands still, so both moves want the same name. The second one has to get -2 and must
// not overwrite the first.
TEST_F(SettingsStoreTest, ASecondBadFileInTheSameSecondGetsItsOwnName) {
    writeBytes(save(), garbage(3000, 10));
    // The temporary store is closed at the end of this statement, so the path is free to be
    // overwritten with the second bad file.
    open(save())->setInt("lost.again", 1);
    writeBytes(save(), garbage(3000, 11));
    auto store = open(save());

    const fs::path first = dir_ / "save.db.corrupt-20260314-093005";
    const fs::path second = dir_ / "save.db.corrupt-20260314-093005-2";
    EXPECT_EQ(store->movedAsidePath(), second);
    EXPECT_EQ(readBytes(first), garbage(3000, 10));
    EXPECT_EQ(readBytes(second), garbage(3000, 11));
    EXPECT_EQ(errors().size(), 2u);
}

// A file is adopted when it can serve as the store without losing anything in it.
TEST_F(SettingsStoreTest, FilesThatAreMerelyEmptyOrForeignAreAdoptedNotMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<void(const fs::path&)> check;
    };
    // SQLite takes a file of zero bytes as an empty database. The second case has a table of its
    // own, which must still hold its row after the store has added settings beside it.
    const Case cases[] = {
        {"zero bytes", [](const fs::path& f) { writeBytes(f, ""); }, nullptr},
        {"database with other tables",
         [](const fs::path& f) {
             RawDb raw(f);
             raw.exec("CREATE TABLE replays(id INTEGER PRIMARY KEY, frames BLOB)");
             raw.exec("INSERT INTO replays VALUES(1, x'00ff')");
         },
         [](const fs::path& f) {
             RawDb raw(f);
             EXPECT_EQ(raw.scalar("SELECT count(*) FROM replays"), 1);
         }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / ("case" + std::to_string(i) + ".db");
        c.make(file);
        {
            auto store = open(file);
            EXPECT_FALSE(store->movedAside());
            EXPECT_EQ(store->file(), file);
            // Left uncommitted, so the adopted file is also written by the close at the end of the
            // block.
            store->setText("k", "v");
        }
        EXPECT_EQ(open(file)->getText("k"), "v");
        if (c.check) c.check(file);
    }
    EXPECT_TRUE(errors().empty());
}

// A failed commit must leave the file as it was and the changes pending, so that a later commit
// can write all of them.
TEST_F(SettingsStoreTest, AFailedCommitRollsBackKeepsChangesAndSucceedsLater) {
    struct Case {
        const char* name;
        // SQL that a second connection runs to make the store's commit fail; unblock is the
        // statement that undoes it.
        const char* block;
        const char* unblock;
        const char* message;
    };
    const Case cases[] = {
        // A second copy of the game in the middle of writing.
        {"locked", "BEGIN IMMEDIATE", "COMMIT", "database is locked"},
        // A write that fails halfway through the frame: the earlier rows must not stick.
        {"fails midway",
         "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'zz' "
         "BEGIN SELECT RAISE(ABORT, 'disk says no'); END",
         "DROP TRIGGER refuse", "disk says no"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        captured_.clear();
        const fs::path file = dir_ / ("case" + std::to_string(i) + ".db");
        auto store = open(file);
        store->setInt("aa", 1);
        ASSERT_TRUE(store->commit());
        const uint64_t before = store->committedTransactions();

        RawDb other(file);
        // BEGIN IMMEDIATE takes the write lock at once, so the store fails before its first row.
        // The trigger instead refuses the insert of zz, so a change to aa made earlier in the
        // transaction has to be rolled back.
        ASSERT_TRUE(other.exec(c.block));
        store->setInt("aa", 2);
        store->setText("zz", "last");
        EXPECT_FALSE(store->commit());
        EXPECT_FALSE(store->commit());  // the next frame retries and fails the same way
        EXPECT_EQ(store->pendingCount(), 2u);
        EXPECT_EQ(store->committedTransactions(), before);
        // The store goes on showing the new value 2, while the other connection still finds the
        // committed 1 in the file.
        EXPECT_EQ(store->getInt("aa"), 2);
        EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'aa'"), 1);

        const auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);  // not one per frame
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];

        ASSERT_TRUE(other.exec(c.unblock));
        EXPECT_TRUE(store->commit());
        EXPECT_EQ(store->pendingCount(), 0u);
        // Two failed attempts do not count, and both pending changes go out in a single
        // transaction.
        EXPECT_EQ(store->committedTransactions(), before + 1);
        EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'aa'"), 2);
        EXPECT_EQ(other.storedText("zz"), "last");
    }
}

// The folder cannot be made because a plain file has its name. Unlike a permission, this stops
// root as well, so the test does not depend on who runs it.
TEST_F(SettingsStoreTest, AnUnreachableLocationFallsBackToMemoryAndSaysSo) {
    writeBytes(dir_ / "blocker", "a file where a folder should be");
    const fs::path file = dir_ / "blocker" / "saves" / "save.db";

    auto store = open(file);
    // An empty path marks a store that lives in memory, and movedAside stays false because nothing
    // was found at the location to move.
    EXPECT_TRUE(store->file().empty());
    EXPECT_FALSE(store->movedAside());
    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("will not be saved"), std::string::npos) << lines[0];

    store->setInt("level", 4);
    // In memory a commit still succeeds and is counted, so callers need no special path for this
    // state.
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->getInt("level"), 4);
    EXPECT_EQ(store->committedTransactions(), 1u);
    // The file in the way must be neither replaced nor altered.
    EXPECT_EQ(readBytes(dir_ / "blocker"), "a file where a folder should be");
}

// Runs through pending counts, commits and removals without a file, where the same rules apply as
// with one.
TEST_F(SettingsStoreTest, InMemoryStoreBehavesLikeTheFileOne) {
    auto store = SettingsStore::inMemory(log_);
    EXPECT_TRUE(store->file().empty());
    EXPECT_FALSE(store->movedAside());

    store->setInt("a", 1);
    store->setText("b", "two");
    EXPECT_EQ(store->pendingCount(), 2u);
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->committedTransactions(), 1u);

    store->setInt("a", 1);
    // a already holds 1 in the committed state, so setting it again leaves nothing pending.
    EXPECT_EQ(store->pendingCount(), 0u);
    store->remove("b");
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->committedTransactions(), 2u);
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_FALSE(store->has("b"));
    // Checks every level and not just errors: a store asked for in memory has nothing to report.
    EXPECT_TRUE(captured_.lines().empty());
}

// Each case puts something at the save's path that must be left as it is. The store names the
// problem, keeps the values in memory and does not touch the folder.
TEST_F(SettingsStoreTest, WhatIsNotARegularFileIsNeverOpenedRenamedOrReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;  // makes dir/save.db
        const char* problem;
    };
    const Case cases[] = {
        {"folder",
         [](const fs::path& d) {
             fs::create_directory(d / "save.db");
             writeBytes(d / "save.db" / "keep", "mine");
         },
         "it is a folder, not a regular file"},
        {"link to a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             fs::create_directory_symlink(d / "real", d / "save.db");
         },
         "it is a symbolic link to a folder"},
        {"link to a device",
         [](const fs::path& d) { fs::create_symlink("/dev/null", d / "save.db"); },
         "it is a symbolic link to a character device"},
        // Opening a pipe would wait for a writer forever.
        {"named pipe",
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "save.db").c_str(), 0600), 0); },
         "it is a named pipe"},
        {"link to nothing",
         [](const fs::path& d) { fs::create_symlink(d / "elsewhere.db", d / "save.db"); },
         "a symbolic link to nothing"},
        // Damaged, but renaming the link would leave the file and replace the link.
        {"damaged file through a link",
         [](const fs::path& d) {
             // The file itself is garbage, as in the cases that are moved aside; what differs is
             // that it is reached through a link.
             writeBytes(d / "real.db", garbage(3000, 20));
             fs::create_symlink(d / "real.db", d / "save.db");
         },
         "is a symbolic link"},
        {"damaged file whose log is a folder",
         [](const fs::path& d) {
             writeBytes(d / "save.db", garbage(3000, 21));
             // The main file alone could be moved, but its companion of the expected name is a
             // folder, so the whole set stays where it is.
             fs::create_directory(d / "save.db-wal");
         },
         "save.db-wal\" is a folder"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        captured_.clear();
        const fs::path dir = dir_ / ("case" + std::to_string(i));
        fs::create_directory(dir);
        c.make(dir);
        // Taken before opening and compared after closing, so that files created, renamed or
        // replaced at either moment show up.
        const auto before = listing(dir);
        const fs::path file = dir / "save.db";

        auto store = open(file);
        EXPECT_TRUE(store->file().empty());
        EXPECT_FALSE(store->movedAside());
        // This is the memory fallback and not the read-only state, in which the stored values are
        // loaded.
        EXPECT_FALSE(store->readOnly());
        const auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("will not be saved"), std::string::npos) << lines[0];

        // Play goes on in memory.
        store->setInt("level", 2);
        EXPECT_TRUE(store->commit());
        EXPECT_EQ(store->getInt("level"), 2);
        // Closing must not write either, so the store is gone before the folder is listed again.
        store.reset();
        EXPECT_EQ(listing(dir), before);
        // The close adds no second complaint about changes that were already announced as not
        // being saved.
        EXPECT_EQ(errors().size(), 1u);
    }
}

// Opens the device directly and not through a link. Running as root, a move aside could really
// rename it, so the test also searches its folder for the name such a move would leave.
TEST_F(SettingsStoreTest, ADeviceAsTheSaveFileIsLeftAlone) {
    auto store = open("/dev/null");
    EXPECT_TRUE(store->file().empty());
    EXPECT_FALSE(store->movedAside());
    store->setInt("coins", 5);
    EXPECT_TRUE(store->commit());
    store.reset();
    // Still a character device after changes, a commit and a close, so no regular file has taken
    // its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    for (const auto& entry : fs::directory_iterator("/dev")) {
        EXPECT_EQ(entry.path().filename().string().find("null.corrupt"), std::string::npos);
    }
    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("it is a character device"), std::string::npos) << lines[0];
}

// Read-only access loads the stored values into a session that can change them, while the file
// keeps what it had.
TEST_F(SettingsStoreTest, OpenedForReadingOnlyTheStoredProgressShowsAndNothingIsWritten) {
    makeSave(save());
    const std::string bytes = readBytes(save());

    auto store = open(save(), SettingsStore::Access::ReadOnly);
    EXPECT_TRUE(store->readOnly());
    // file() is empty although the values came from a file, since nothing will be written back to
    // it.
    EXPECT_TRUE(store->file().empty());
    EXPECT_FALSE(store->movedAside());
    EXPECT_EQ(store->getInt("coins"), 777);
    EXPECT_EQ(store->getText("scene"), "forest-3");

    // The session itself still sees what it changes.
    store->setInt("coins", 800);
    store->remove("scene");
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->getInt("coins"), 800);
    EXPECT_FALSE(store->has("scene"));
    // Left pending on purpose: closing must neither write it nor log it as lost.
    store->setInt("level", 4);
    store.reset();

    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);  // said once, not at every commit or at close
    EXPECT_NE(lines[0].find(save().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("progress will not be kept"), std::string::npos) << lines[0];
    // SQLite may leave an empty log beside a file in WAL mode that it only read.
    EXPECT_EQ(readBytes(save()), bytes);
    // readBytes gives "" for an absent file too, so this accepts no log as well as an empty one.
    EXPECT_EQ(readBytes(withSuffix(save(), "-wal")), "");
    // An ordinary opening afterwards finds 777, not the 800 that the read-only session held.
    EXPECT_EQ(open(save())->getInt("coins"), 777);
}

// With read-only access even an absent or damaged save leaves the folder unchanged. A damaged file
// that would otherwise be moved aside stays under its own name.
TEST_F(SettingsStoreTest, OpenedForReadingOnlyNothingIsCreatedOrMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"absent", [](const fs::path&) {}, "does not exist"},
        {"damaged", [](const fs::path& f) { writeBytes(f, garbage(4000, 30)); }, "not a database"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        captured_.clear();
        // A folder of its own for each case keeps the listing free of the other case's files.
        const fs::path dir = dir_ / ("case" + std::to_string(i));
        fs::create_directory(dir);
        c.make(dir / "save.db");
        const auto before = listing(dir);

        auto store = open(dir / "save.db", SettingsStore::Access::ReadOnly);
        EXPECT_TRUE(store->file().empty());
        EXPECT_FALSE(store->movedAside());
        store->setInt("level", 1);
        // Succeeds in memory, as in the other states without a writable file.
        EXPECT_TRUE(store->commit());
        store.reset();
        EXPECT_EQ(listing(dir), before);
        const auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
}

// The same through real permissions. Root writes whatever the permissions say, so as root
// the store runs in a child process under the unprivileged "nobody" account.
TEST_F(SettingsStoreTest, AWriteProtectedSaveIsReadButNotWritten) {
    struct Case {
        const char* name;
        mode_t folderMode;
    };
    // A writable folder lets SQLite make its log index beside the file; a read-only one
    // does not, which stops an ordinary read of a file in WAL mode.
    const Case cases[] = {{"writable folder", 0777}, {"read-only folder", 0555}};
    // Opens the scratch folder to everyone, so that the child can still reach the save after
    // giving up its rights.
    fs::permissions(dir_, fs::perms::all);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / ("case" + std::to_string(i));
        fs::create_directory(dir);
        const fs::path file = dir / "save.db";
        // The save is written while the folder and file still allow it; the permissions are taken
        // away afterwards.
        makeSave(file);
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
        const std::string bytes = readBytes(file);

        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The group is changed before the user, because once the user id is dropped the
            // process may no longer change its group.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            CapturedLog captured;
            Logger quiet(captured.sink());
            ManualClock clock;
            auto store = SettingsStore::openFile(file, quiet, clock);
            // The child cannot report through the test framework, so each check has its own exit
            // code from 10 to 16, which the parent prints.
            if (!store->readOnly()) ::_exit(11);
            if (store->movedAside()) ::_exit(12);
            if (store->getInt("coins") != 777) ::_exit(13);
            store->setInt("coins", 5);
            if (!store->commit() || store->getInt("coins") != 5) ::_exit(14);
            // Closed by hand because _exit runs no destructors, and the log checks below include
            // what closing might say.
            store.reset();
            if (captured.count("progress will not be kept") != 1) ::_exit(15);
            if (captured.count("unsaved") != 0) ::_exit(16);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::chmod(dir.c_str(), 0755);
        // The folder's mode was put back first, since this assertion can end the test and the
        // scratch folder still has to be removable.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "the child's check " << WEXITSTATUS(status) << " failed";
        // Compared by the parent after the child has closed its store, so a write at any point of
        // the session would be seen.
        EXPECT_EQ(readBytes(file), bytes);
    }
}

// A lock held over 300 commits must cost no change and give one log line, not 300.
TEST_F(SettingsStoreTest, ALockHeldForManyFramesStallsNoneAndLosesNothing) {
    makeSave(save());
    auto store = open(save());
    const uint64_t before = store->committedTransactions();

    RawDb other(save());
    // In WAL mode this shuts out other writers but not readers, so the store can open and read
    // while its commits fail.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    for (int frame = 0; frame < 300; ++frame) {
        store->setInt("cell." + std::to_string(frame), frame);
        store->setInt("coins", 777 + frame);
        EXPECT_FALSE(store->commit());
    }
    // 300 cells plus coins, which is set in every round but stays a single pending entry holding
    // the last value, 777 + 299 = 1076.
    EXPECT_EQ(store->pendingCount(), 301u);
    EXPECT_EQ(store->committedTransactions(), before);
    EXPECT_EQ(store->getInt("coins"), 777 + 299);
    EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'coins'"), 777);
    EXPECT_EQ(errors().size(), 1u);

    ASSERT_TRUE(other.exec("COMMIT"));
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->pendingCount(), 0u);
    // The whole backlog goes out as one transaction once the lock is gone.
    EXPECT_EQ(store->committedTransactions(), before + 1);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM settings WHERE key LIKE 'cell.%'"), 300);
    EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'cell.299'"), 299);
    EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'coins'"), 777 + 299);
    // The commit that works at last adds no error, so the single line from the first failure
    // remains the only one.
    EXPECT_EQ(errors().size(), 1u);
}

// The lock is already there when the store opens, which must neither hide the stored values nor
// pass for damage.
TEST_F(SettingsStoreTest, ALockHeldWhenTheGameStartsStillShowsTheStoredProgress) {
    struct Case {
        const char* name;
        const char* journalMode;
        bool keepsTheFile;  // saves once the lock is gone
    };
    // Our own files are in WAL mode, where a writer's lock lets readers in; a file in the
    // older journal mode is shut to readers while it is locked.
    const Case cases[] = {{"log mode", "WAL", true}, {"journal mode", "DELETE", false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        captured_.clear();
        const fs::path file = dir_ / ("case" + std::to_string(i) + ".db");
        makeSave(file);
        RawDb other(file);
        // The save was closed by makeSave, so this is the only connection and may change the
        // journal mode.
        ASSERT_TRUE(other.exec(std::string("PRAGMA journal_mode=") + c.journalMode));
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));

        auto store = open(file);
        EXPECT_EQ(store->getInt("coins"), 777);
        EXPECT_EQ(store->getText("scene"), "forest-3");
        EXPECT_FALSE(store->movedAside());
        // The file in WAL mode opens normally with its path. The other one is taken as read-only,
        // with the values loaded and an empty path.
        EXPECT_EQ(store->readOnly(), !c.keepsTheFile);
        EXPECT_EQ(store->file().empty(), !c.keepsTheFile);
        store->setInt("coins", 900);
        // With the file kept, the commit meets the lock and fails. In the read-only state it
        // succeeds, because it goes no further than memory.
        EXPECT_EQ(store->commit(), !c.keepsTheFile);

        ASSERT_TRUE(other.exec("COMMIT"));
        EXPECT_TRUE(store->commit());
        // Once the lock is released, 900 reaches the file in WAL mode, while the other file still
        // holds 777.
        EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'coins'"),
                  c.keepsTheFile ? 900 : 777);
        const auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        // The single error differs by case: a failed commit that will be retried, or a session
        // that will not be kept at all.
        const char* said = c.keepsTheFile ? "database is locked" : "progress will not be kept";
        EXPECT_NE(lines[0].find(said), std::string::npos) << lines[0];
    }
}

// A close has no later frame to retry in, so changes that still cannot be written are counted and
// reported as lost.
TEST_F(SettingsStoreTest, ClosingUnderALockWaitsItsBoundThenSaysWhatIsLost) {
    makeSave(save());
    auto store = open(save());
    EXPECT_EQ(store->closeWait(), SettingsStore::kDefaultCloseWait);
    // Zero makes the close give up at once instead of waiting out the default while the lock is
    // held.
    store->setCloseWait(std::chrono::milliseconds(0));

    RawDb other(save());
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    store->setInt("coins", 1);
    store->setInt("level", 2);
    // The pending changes, coins and level, are the two that the message has to count.
    store.reset();
    ASSERT_TRUE(other.exec("COMMIT"));

    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("2 unsaved change(s)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("they are lost"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(save().string()), std::string::npos) << lines[0];
    // The file keeps the last committed value, 777, and not the 1 that was lost.
    EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'coins'"), 777);
}

// commitWaiting hands the reason back through failure instead of logging it, and the change stays
// pending for another try.
TEST_F(SettingsStoreTest, CommitWaitingSavesWhatAFrameCouldNot) {
    makeSave(save());
    auto store = open(save());
    RawDb other(save());
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    store->setInt("coins", 1);
    std::string failure;
    EXPECT_FALSE(store->commitWaiting(std::chrono::milliseconds(0), failure));
    EXPECT_NE(failure.find("locked"), std::string::npos) << failure;
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_TRUE(errors().empty());  // the caller says what it means

    ASSERT_TRUE(other.exec("COMMIT"));
    // The lock is gone by now, so the bound of 1000 ms is an upper limit and not a delay.
    EXPECT_TRUE(store->commitWaiting(std::chrono::milliseconds(1000), failure));
    EXPECT_EQ(other.scalar("SELECT int_value FROM settings WHERE key = 'coins'"), 1);
}

}  // namespace
}  // namespace engine
