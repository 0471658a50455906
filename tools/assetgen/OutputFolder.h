// The build's generated asset folder: writes pictures, sounds and text under it, remembers what
// it wrote, and removes what an earlier run wrote that this run no longer makes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

class OutputFolder {
  public:
    /// Files go under `root` (created when missing). Safe to use from several threads.
    explicit OutputFolder(std::filesystem::path root);

    /// Writes `image` as the PNG file `relative` ('/'-separated, inside the root).
    bool WritePng(const std::string& relative, const Image& image);
    bool WriteText(const std::string& relative, const std::string& text);
    bool WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes);
    /// Copies the file `source` to `relative`.
    bool CopyFile(const std::string& relative, const std::filesystem::path& source);

    /// Removes the files the previous run listed but this one did not write, then records this
    /// run's list. False when any write of the run failed.
    bool Finish();

    [[nodiscard]] const std::filesystem::path& Root() const { return _root; }
    /// The name of the list of written files, in the root.
    static constexpr const char* kManifestName = ".assetgen-files";

  private:
    bool Claim(const std::string& relative, std::filesystem::path& file);
    bool Fail(const std::string& relative, const std::string& why);

    std::filesystem::path _root;
    std::mutex _mutex;
    std::set<std::string> _written;
    bool _failed = false;
};

}  // namespace assetgen
