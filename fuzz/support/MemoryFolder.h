// A scratch folder in memory for the fuzz targets that read and write real files: tmpfs
// ("/dev/shm") when the machine has it, so that an fsync or a rename costs no disk time and a
// target runs thousands of inputs a second; the system's temporary folder otherwise. The files
// go through the same calls as on the phone's storage, so nothing the targets check is skipped.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

class MemoryFolder {
  public:
    /// A new empty folder named after `name` and this process; removed with the object.
    explicit MemoryFolder(const std::string& name) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0
                                  ? shm
                                  : fs::temp_directory_path();
        _path = base / ("mb-fuzz-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(_path, error);
        fs::create_directories(_path, error);
        if (error) {
            std::abort();  // no scratch folder: nothing can be fuzzed
        }
    }
    ~MemoryFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

    /// Removes everything inside, keeping the folder.
    void Empty() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(_path, error)) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }

  private:
    std::filesystem::path _path;
};

}  // namespace fuzz
