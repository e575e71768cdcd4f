#include "engine/store/save_file.h"

#include <cctype>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::save_file {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside a database. They carry some of that database's state, so they
// travel with it: a log or journal left behind would be replayed into the fresh file that
// takes the old one's place.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A thousand bad files stamped with the same second means something else is wrong.
constexpr int kMaxAsideAttempts = 1000;

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

bool somethingAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string asideStamp(const DateTime& t) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year(), t.month(), t.day(),
                  t.hour(), t.minute(), t.second());
    return text;
}

}  // namespace

// Appended rather than `"\"" + path.string() + ...`, which GCC 12 at -O2 takes for an
// overlapping copy (-Wrestrict).
std::string quoted(const fs::path& path) {
    std::string out = "\"";
    out += path.string();
    out += '"';
    return out;
}

// What the path is, for a message saying why it is left alone.
std::string kindOf(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::symlink:
            return "a symbolic link";
        default:
            return "not a regular file";
    }
}

// A file: URI for the path, so that query parameters can be added; characters that mean
// something in a URI are escaped.
std::string fileUri(const fs::path& path, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// Only a regular file of our own kind is ever renamed: moving a link would leave whatever
// it points at in place and put a new file where the link was.
std::optional<std::string> whyNotMovable(const fs::path& path) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(path, ec);
    if (!fs::exists(own) || fs::is_regular_file(own)) return std::nullopt;
    return quoted(path) + " is " + kindOf(own);
}

// Renames `file` and its companions aside under one new name, so they can still be opened
// together. Either everything moves or, as far as the file system lets us, nothing does.
std::optional<fs::path> moveAside(const fs::path& file, const DateTime& now, std::string& error) {
    if (auto why = whyNotMovable(file)) {
        error = *why;
        return std::nullopt;
    }
    for (auto suffix : kCompanionSuffixes) {
        if (auto why = whyNotMovable(withSuffix(file, suffix))) {
            error = *why;
            return std::nullopt;
        }
    }
    const std::string base = file.filename().string() + ".corrupt-" + asideStamp(now);
    fs::path target;
    for (int n = 1; n <= kMaxAsideAttempts && target.empty(); ++n) {
        fs::path candidate = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = somethingAt(candidate);
        for (auto suffix : kCompanionSuffixes)
            taken = taken || somethingAt(withSuffix(candidate, suffix));
        if (!taken) target = std::move(candidate);
    }
    if (target.empty()) {
        error = "no free name to move it to";
        return std::nullopt;
    }

    std::vector<std::pair<fs::path, fs::path>> moved;
    auto move = [&](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            error = "renaming " + quoted(from) + " failed: " + ec.message();
            return false;
        }
        moved.emplace_back(from, to);
        return true;
    };

    bool ok = move(file, target);
    for (auto suffix : kCompanionSuffixes) {
        if (!ok) break;
        const fs::path companion = withSuffix(file, suffix);
        if (somethingAt(companion)) ok = move(companion, withSuffix(target, suffix));
    }
    if (!ok) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ec;
            fs::rename(it->second, it->first, ec);
        }
        return std::nullopt;
    }
    return target;
}

}  // namespace engine::save_file
