// Plays "another program" holding a save file's write lock while the game runs.
//
//   save_lock_holder [--before SQL]... --release-on TEXT [--dump] SAVE -- COMMAND [ARGS...]
//
// Opens (or creates) SAVE, runs each SQL statement on it in turn, takes the lock with BEGIN
// EXCLUSIVE, then starts COMMAND with its output and errors piped through, line by line, to our
// standard output. The lock is released as soon as a line contains TEXT (or when COMMAND ends), so
// a test decides by what the game says, not by a clock, when the lock goes away. With --dump, once
// COMMAND has ended, prints SQLite's integrity check and every row of the settings table as "row
// KEY=VALUE". Exits with COMMAND's status (128 + N for a signal N).
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "save_lock_holder: %s: %s\n", sql.c_str(), message ? message : "?");
    sqlite3_free(message);
    return false;
}

void dump(const char* file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        std::printf("integrity %s\n", sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT key, coalesce(int_value, text_value) FROM settings ORDER BY key",
                           -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::printf("row %s=%s\n", sqlite3_column_text(statement, 0),
                        sqlite3_column_text(statement, 1));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> before;
    std::string releaseOn;
    bool wantDump = false;
    int at = 1;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
        const std::string arg = argv[at];
        if (arg == "--before" && at + 1 < argc) {
            before.emplace_back(argv[++at]);
        } else if (arg == "--release-on" && at + 1 < argc) {
            releaseOn = argv[++at];
        } else if (arg == "--dump") {
            wantDump = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "save_lock_holder: unknown option %s\n", arg.c_str());
            return 64;
        } else {
            break;
        }
    }
    if (at + 2 >= argc || std::strcmp(argv[at + 1], "--") != 0 || releaseOn.empty()) {
        std::fprintf(stderr,
                     "usage: save_lock_holder [--before SQL]... --release-on TEXT [--dump] SAVE -- "
                     "COMMAND [ARGS...]\n");
        return 64;
    }
    const char* file = argv[at];
    char** command = argv + at + 2;

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "save_lock_holder: cannot open %s: %s\n", file, sqlite3_errmsg(db));
        return 65;
    }
    for (const std::string& sql : before) {
        if (!exec(db, sql)) return 65;
    }
    if (!exec(db, "BEGIN EXCLUSIVE")) return 65;
    std::printf("save_lock_holder: holding the lock on %s\n", file);
    std::fflush(stdout);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return 66;
    const pid_t child = ::fork();
    if (child < 0) return 66;
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execvp(command[0], command);
        std::fprintf(stderr, "save_lock_holder: cannot run %s\n", command[0]);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);

    bool holding = true;
    auto release = [&] {
        if (!holding) return;
        holding = false;
        exec(db, "COMMIT");
        std::printf("save_lock_holder: released the lock\n");
        std::fflush(stdout);
    };
    std::string line;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            line.push_back(buffer[i]);
            if (buffer[i] != '\n') continue;
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
            if (line.find(releaseOn) != std::string::npos) release();
            line.clear();
        }
    }
    if (!line.empty()) std::printf("%s\n", line.c_str());
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    release();
    sqlite3_close_v2(db);
    if (wantDump) dump(file);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
