/*
 * Collects files by extension from a folder tree and reads whole files as bytes.
 */
#include "files_under.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace testing_support {

std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& folder,
                                              std::initializer_list<std::string_view> extensions) {
    std::vector<std::filesystem::path> files;
    // Throws when the folder does not exist, so a wrong path never passes as an empty list.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        // Case-sensitive, dot included: "a.b.svg" yields ".svg"; asking for "svg" matches nothing.
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    // An empty file sets failbit on out, yet str() still returns "".
    out << in.rdbuf();
    return out.str();
}

}  // namespace testing_support
