/*
 * Measures a program's peak memory through a second copy of this executable. measurePeakRss spawns
 * that copy with a flag, two file paths and the command; runPeakRssLauncher recognises the flag
 * there, runs the command and writes the figures to the report, which the first process parses.
 * The executable must therefore call runPeakRssLauncher before its normal work.
 */
#include "peak_rss.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {
namespace {

constexpr const char* kLauncherFlag = "--peak-rss-launcher";

// The pointers lead into args, which must stay alive and unchanged while they are used.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

PeakRss measurePeakRss(const std::filesystem::path& self, const std::vector<std::string>& command,
                       const std::filesystem::path& dir) {
    PeakRss result;
    std::filesystem::path report = dir / "peak-rss.txt";
    std::filesystem::path output = dir / "peak-rss-output.txt";
    std::error_code ec;
    // A report left by an earlier run would otherwise pass for this one's.
    std::filesystem::remove(report, ec);

    // The command starts at index 4, where the launcher expects it. It must not be empty: with
    // only four arguments the launcher does not take the call.
    std::vector<std::string> args{self.string(), kLauncherFlag, report.string(), output.string()};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv = argvOf(args);
    pid_t pid = 0;
    if (int err = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); err != 0) {
        result.error = "cannot start " + self.string() + ": " + std::strerror(err);
        return result;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = "the launcher " + self.string() + " failed";
        return result;
    }
    std::istringstream in(readAll(report));
    if (!(in >> result.kilobytes >> result.exitStatus)) {
        result.error = "the launcher left no report in " + report.string();
        return result;
    }
    result.output = readAll(output);
    result.ok = true;
    return result;
}

std::optional<int> runPeakRssLauncher(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[1], kLauncherFlag) != 0) return std::nullopt;
    const char* report = argv[2];
    const char* output = argv[3];
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        execv(argv[4], argv + 4);
        std::perror(argv[4]);
        // _exit leaves alone the stdio buffers copied by fork, which exit would flush a second
        // time. The caller sees exit status 127.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 1;
    std::FILE* out = std::fopen(report, "w");
    if (!out) return 1;
    // A program ended by a signal is reported as -1.
    std::fprintf(out, "%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    // fclose writes out the buffer, so a full disk shows up here and fails the launcher.
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace bench
