// Bounded reads of regular files through POSIX calls.
#include "engine/resources/UntrustedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Reads a whole file into memory through a descriptor, refusing anything but a regular file within
// a byte limit. Read() opens first and then judges the open descriptor with fstat, so the file
// checked is the file read, even if the path is replaced in between. Each failure after the open
// closes the descriptor and returns a Result with an error text and no bytes. ReadText() goes
// through Read() and copies the bytes into a string.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return std::string("a folder (") + std::strerror(EISDIR) + ")";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

std::string TooLarge(std::size_t limit) {
    return "it is larger than the limit of " + std::to_string(limit) + " bytes";
}

}  // namespace

UntrustedFile::Result UntrustedFile::Read(const std::filesystem::path& file, std::size_t limit,
                                          Links links) {
    Result result;
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse) {
        flags |= O_NOFOLLOW;
    }
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        // errno is copied at once, before another call can overwrite it.
        const int error = errno;
        result.missing = error == ENOENT;
        // ELOOP means a refused link only when O_NOFOLLOW was set; when links are followed it
        // reports too many of them, so the system's text is kept.
        result.error = error == ELOOP && links == Links::Refuse ? "it is a symbolic link"
                                                                : std::strerror(error);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = std::strerror(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = "it is " + KindOf(info.st_mode);
        ::close(fd);
        return result;
    }
    // A negative size is caught before the cast, which would turn it into a huge number. A file of
    // exactly `limit` bytes passes.
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limit) {
        result.error = TooLarge(limit);
        ::close(fd);
        return result;
    }
    // Regular files ignore O_NONBLOCK, but clearing it keeps every later read plain.
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read straight into the result: one byte more than the size stat gave, so the read that
    // finds the end needs no more room (a file still growing makes room as it goes).
    constexpr std::size_t kChunk = 16384;
    // A 100-byte file gets a 101-byte buffer: the first read can fill 100, and the next asks for 1
    // byte and gets 0, the end.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // With a full buffer the read would ask for 0 bytes and return 0, which would look like
        // the end of the file.
        if (filled == bytes.size()) {
            bytes.resize(filled + kChunk);
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // A signal interrupted the read before it got any data, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            result.error = std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
        if (filled > limit) {
            result.error = TooLarge(limit);
            ::close(fd);
            return result;
        }
    }
    bytes.resize(filled);
    ::close(fd);
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> UntrustedFile::ReadText(const std::filesystem::path& file,
                                                   std::string& error, std::size_t limit,
                                                   Links links) {
    Result result = Read(file, limit, links);
    if (!result.bytes) {
        error = result.error;
        return std::nullopt;
    }
    return std::string(result.bytes->begin(), result.bytes->end());
}

}  // namespace engine
