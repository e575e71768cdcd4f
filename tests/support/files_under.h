#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The regular files below the folder whose extension (".svg", ".cpp") is one of those
// given, in path order, so a failing run names them in the same order every time.
std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& folder,
                                              std::initializer_list<std::string_view> extensions);

// The file's bytes as they are; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);

}  // namespace testing_support
