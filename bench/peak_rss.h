#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The peak resident memory of another program, measured so that none of the caller's own
// memory counts. A child forked from a big process starts out with the parent's pages
// (and Linux carries that high-water mark across exec), so the caller re-executes itself
// as a small launcher, and the launcher forks the program and reads its usage on exit.

struct PeakRss {
    bool ok = false;
    std::string error;
    long kilobytes = 0;  // ru_maxrss of the program
    int exitStatus = -1;
    std::string output;  // what it printed, stdout and stderr together
};

// `self` is this executable; `dir` a scratch folder for the launcher's files.
PeakRss measurePeakRss(const std::filesystem::path& self, const std::vector<std::string>& command,
                       const std::filesystem::path& dir);

// The launcher's side: when `argv` is a launcher call, runs it and returns the exit code.
std::optional<int> runPeakRssLauncher(int argc, char** argv);

}  // namespace bench
