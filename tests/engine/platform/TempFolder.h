// A fresh folder under the system's temporary folder for one test, removed with everything in
// it (read-only subfolders included) when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/ScratchFolder.h"

namespace engine::testing {

class TempFolder : public mb_support::ScratchFolder {
  public:
    TempFolder() : ScratchFolder("mb-test") {}
};

/// Writes `text` to `file` directly (no SafeFile), for setting up a test.
inline void WriteRaw(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write test file " + file.string());
    }
}

/// The whole content of `file`, or "<missing>" when it cannot be opened.
inline std::string ReadRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace engine::testing
