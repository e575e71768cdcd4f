#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/date_time.h"

// What the settings store does with the save file as a file: says what a path is, and
// moves a damaged one aside with the files SQLite keeps beside it.
namespace engine::save_file {

// The path in double quotes, for messages.
std::string quoted(const std::filesystem::path& path);

// What a path is ("a folder", "a character device", …), for a message saying why it is
// left alone.
std::string kindOf(const std::filesystem::file_status& status);

// A file: URI for the path with `query` after it; characters that mean something in a URI
// are escaped.
std::string fileUri(const std::filesystem::path& path, std::string_view query);

// Why `path` may not be renamed (it exists and is not a regular file), or nullopt.
std::optional<std::string> whyNotMovable(const std::filesystem::path& path);

// Renames `file` and its companions aside to "<name>.corrupt-<date>-<time>", so they can
// still be opened together; everything moves or, as far as the file system lets us,
// nothing does. The new path, or nullopt with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               const DateTime& now, std::string& error);

}  // namespace engine::save_file
