// A fresh temporary folder for one benchmark's files, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mb-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    /// Removes everything inside, keeping the folder (a fresh start for the next iteration).
    void Empty() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(_path, error)) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }

  private:
    std::filesystem::path _path;
};
