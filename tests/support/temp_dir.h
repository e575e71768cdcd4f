#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A scratch folder of its own for each test, removed when the test ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes text byte for byte to the file at the relative path, making folders.
    void write(const std::string& relative, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
