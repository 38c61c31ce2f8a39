#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace lr::testing {

/// A fresh empty directory under the system temp directory, removed with its content on scope exit.
class ScopedTempDirectory {
  public:
    ScopedTempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanerush-test-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScopedTempDirectory() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    ScopedTempDirectory(const ScopedTempDirectory&) = delete;
    ScopedTempDirectory& operator=(const ScopedTempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace lr::testing
