// Reading a file that anyone may have put in the data folder or an asset root: regular files
// only, never more than a size limit, and never blocking on a FIFO or a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Design: the file is opened non-blocking (a FIFO's open returns at once instead of waiting
// for a writer), then fstat on the open descriptor decides: only a regular file is read, so a
// FIFO, a socket, a device or a link to /dev/zero is refused without reading a byte. The size
// the file reports is checked against the limit, and the read loop stops one byte past the
// limit too, so a file that grows while it is read cannot make it read without end.
class UntrustedFile {
  public:
    /// Largest file read by default: far above any save, table or asset we ship.
    static constexpr std::size_t kDefaultLimit = 64u * 1024u * 1024u;

    enum class Links {
        Follow,  // a symbolic link is followed (asset roots may be built of links)
        Refuse,  // a symbolic link is refused (the data folder holds plain files only)
    };

    struct Result {
        std::optional<std::vector<std::uint8_t>> bytes;  // nullopt on any refusal or error
        bool missing = false;                            // nothing at that path
        std::string error;                               // why not, when bytes is nullopt
    };

    /// The whole content of `file`, or why it was not read (missing, not a regular file, larger
    /// than `limit` bytes, or an OS error). Logs nothing: callers name the file in their message.
    [[nodiscard]] static Result Read(const std::filesystem::path& file,
                                     std::size_t limit = kDefaultLimit,
                                     Links links = Links::Follow);
    /// Read as text, byte for byte.
    [[nodiscard]] static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                                             std::string& error,
                                                             std::size_t limit = kDefaultLimit,
                                                             Links links = Links::Follow);
};

}  // namespace engine
