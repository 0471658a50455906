// The whole text of one text resource (CSV table, plain text or JSON), as read from its file.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class TextResource {
  public:
    /// `path` is the resource path as asked, `file` the file found, `text` its contents with any
    /// UTF-8 byte-order mark already removed.
    TextResource(std::string path, std::filesystem::path file, std::string text);
    TextResource(const TextResource&) = delete;
    TextResource& operator=(const TextResource&) = delete;

    /// The resource path as the caller asked for it ("CSV/TankBaseData").
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// The file it was read from.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    /// The whole text, UTF-8, line endings as in the file; valid while the resource lives.
    [[nodiscard]] const std::string& Text() const { return _text; }

  private:
    std::string _path;
    std::filesystem::path _file;
    std::string _text;
};

}  // namespace engine
