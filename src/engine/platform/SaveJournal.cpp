// The journal's byte layout, its commit and its replay after a crash.
//
// Layout (integers little-endian): "MBJ1", u32 file count, then for each file u32 name length,
// the name (a plain file name), u64 size and the bytes; then u64 FNV-1a of everything before.
#include "engine/platform/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

// Turns a set of files from one folder into a single checksummed byte image and uses it as a redo
// log. Commit checks the names, writes the image through SafeFile, then writes each target and
// removes the image last; Recover has Decode verify a leftover image in full before it rewrites
// any target. Encode and Decode must stay mirror images of each other, both built on the same
// integer and hash helpers. Nothing is held in memory between calls: the journal on disk is all
// that links an interrupted Commit to the later Recover.
constexpr char kMagic[4] = {'M', 'B', 'J', '1'};
constexpr std::size_t kMaxFiles = 64;

std::string Quoted(const std::filesystem::path& path) {
    std::string text(1, '"');
    text += path.native();
    text += '"';
    return text;
}

// Shifts out the lowest byte first, so the layout does not depend on the machine's byte order: 258
// in 4 bytes becomes 2, 1, 0, 0. Bits above the given width are dropped.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Reads from the highest byte down, so 2, 1, 0, 0 gives 258 again. It does no bounds check; the
// caller must have made sure that `at + bytes` lies within `in`.
std::uint64_t Get(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | in[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The exclusive-or comes before the multiplication, which wraps modulo 2^64 by the rules of
// unsigned arithmetic. Changing either constant would make Decode reject journals already on disk.
std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// The journal's removal must reach the disk before any later write: a journal brought back by
// a power loss would otherwise be played over newer files.
bool Remove(const std::filesystem::path& journal) {
    if (::unlink(journal.c_str()) != 0) {
        Log::Error("SaveJournal: cannot remove " + Quoted(journal) + ": " + std::strerror(errno));
        return false;
    }
    // Removing a file changes its folder's entries, so it is the folder that has to be synced.
    const int fd = ::open(journal.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

// Recover joins these names to its folder: an absolute name would replace the folder and ".."
// would climb out of it, while an embedded zero byte would end the path early in a system call.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::uint8_t> SaveJournal::Encode(const std::vector<File>& files) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    Put(out, files.size(), 4);
    for (const File& file : files) {
        const std::string name = file.path.filename().string();
        Put(out, name.size(), 4);
        out.insert(out.end(), name.begin(), name.end());
        Put(out, file.bytes.size(), 8);
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }
    // The hash is computed before Put appends anything, so it covers the magic, the count and
    // every entry but not itself.
    Put(out, Fnv1a(out.data(), out.size()), 8);
    return out;
}

bool SaveJournal::Decode(const std::vector<std::uint8_t>& bytes, std::vector<File>& files,
                         std::string& whyNot) {
    files.clear();
    // 16 bytes is the journal of no files: magic 4, count 4, checksum 8. A shorter input would
    // also make the subtraction for `body` wrap around.
    if (bytes.size() < 16 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        whyNot = "it does not start like a journal";
        return false;
    }
    const std::size_t body = bytes.size() - 8;
    if (Get(bytes, body, 8) != Fnv1a(bytes.data(), body)) {
        whyNot = "its checksum does not match";
        return false;
    }
    const std::uint64_t count = Get(bytes, 4, 4);
    if (count > kMaxFiles) {
        whyNot = "it lists too many files";
        return false;
    }
    std::size_t at = 8;
    for (std::uint64_t i = 0; i < count; ++i) {
        // `at` never passes `body`, so the subtraction cannot wrap. Each length is compared with
        // what is left, since adding an untested length to `at` could overflow.
        if (body - at < 4) {
            whyNot = "it is cut short";
            return false;
        }
        const std::uint64_t nameSize = Get(bytes, at, 4);
        at += 4;
        // The first test keeps the second subtraction from wrapping; the second reserves room for
        // the size field. With body 30, at 12 and a name of 11, 18 bytes are left and 7 remain
        // after the name, so the entry is refused.
        if (body - at < nameSize || body - at - nameSize < 8) {
            whyNot = "it is cut short";
            return false;
        }
        std::string name(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + nameSize));
        at += nameSize;
        const std::uint64_t size = Get(bytes, at, 8);
        at += 8;
        if (!PlainName(name)) {
            whyNot = "it names a file outside its folder";
            return false;
        }
        // Testing before the vector is built also keeps a huge size from causing a huge
        // allocation.
        if (body - at < size) {
            whyNot = "it is cut short";
            return false;
        }
        File file{name, std::vector<std::uint8_t>(
                            bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + size))};
        at += size;
        files.push_back(std::move(file));
    }
    if (at != body) {
        whyNot = "it has bytes after its last file";
        return false;
    }
    return true;
}

bool SaveJournal::Commit(const std::vector<File>& files) {
    if (files.empty()) {
        return true;
    }
    if (files.size() == 1) {
        return SafeFile::Write(files.front().path, files.front().bytes);
    }
    const std::filesystem::path folder = files.front().path.parent_path();
    for (const File& file : files) {
        // All files are checked before the first write, so a refused commit leaves the disk
        // untouched. The name test is the one Decode applies; a journal with any other name would
        // be refused at replay.
        if (file.path.parent_path() != folder || !PlainName(file.path.filename().string())) {
            Log::Error("SaveJournal: refused a commit of files in different folders (" +
                       Quoted(file.path) + ")");
            return false;
        }
    }
    const std::filesystem::path journal = folder / kFileName;
    if (!SafeFile::Write(journal, Encode(files))) {
        return false;  // nothing else was touched
    }
    bool written = true;
    for (const File& file : files) {
        // The write stands on the left of && so that one failure does not skip the remaining
        // files, and `written` stays false once it has become so.
        written = SafeFile::Write(file.path, file.bytes) && written;
    }
    if (!written) {
        // The journal stays: the next start plays it again and completes the commit.
        Log::Error("SaveJournal: the commit in " + Quoted(folder) +
                   " is completed at the next start from " + Quoted(journal));
        return false;
    }
    if (!Remove(journal)) {
        return false;
    }
    // A leftover previous copy of a journal would never be played; it must not linger.
    ::unlink(SafeFile::BackupOf(journal).c_str());
    return true;
}

bool SaveJournal::Recover(const std::filesystem::path& folder) {
    const std::filesystem::path journal = folder / kFileName;
    ::unlink(SafeFile::BackupOf(journal).c_str());
    const std::optional<std::vector<std::uint8_t>> bytes = SafeFile::Read(journal);
    // No bytes can mean no journal, which is success, or one that is there but could not be read,
    // which is not. symlink_status does not follow links, so a dangling link still counts as
    // present.
    if (!bytes) {
        std::error_code error;
        return !std::filesystem::exists(std::filesystem::symlink_status(journal, error));
    }
    std::vector<File> files;
    std::string why;
    if (!Decode(*bytes, files, why)) {
        Log::Error("SaveJournal: " + Quoted(journal) + " is damaged (" + why +
                   "); it is kept aside and not played");
        return SafeFile::KeepAside(journal).has_value();
    }
    Log::Warning("SaveJournal: completing the commit a crash interrupted, from " + Quoted(journal));
    for (const File& file : files) {
        // Returning here leaves the journal in place, so a later Recover starts again from the
        // first file.
        if (!SafeFile::Write(folder / file.path, file.bytes)) {
            return false;
        }
    }
    return Remove(journal);
}

}  // namespace engine
