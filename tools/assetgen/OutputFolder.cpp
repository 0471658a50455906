// Writing generated files. Relative names are checked so that nothing lands outside the root,
// and a name written twice in one run is a fault of the generator, reported rather than
// silently overwritten.
#include "OutputFolder.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "PngEncoder.h"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

// Puts generated files under one root and keeps a list of them on disk between runs. Text,
// pictures and copies are turned into bytes and go through WriteBytes, where Claim checks and
// reserves the name before the file is opened. The name set and the failure flag are shared under
// the mutex, while file writing happens outside it. Finish belongs after the last write, because
// it treats names not yet claimed as stale.
bool SafeRelative(const std::string& relative) {
    if (relative.empty() || relative.find('\\') != std::string::npos) {
        return false;
    }
    // Normalising first exposes hidden climbs: "a/../../b" becomes "../b" and is refused, as is
    // "dir/", which names no file.
    const fs::path p = fs::path(relative).lexically_normal();
    return !p.is_absolute() && !p.empty() && *p.begin() != ".." && p.has_filename();
}

}  // namespace

OutputFolder::OutputFolder(fs::path root) : _root(std::move(root)) {}

bool OutputFolder::Fail(const std::string& relative, const std::string& why) {
    std::cerr << "assetgen: " << (_root / relative).string() << ": " << why << "\n";
    std::lock_guard lock(_mutex);
    _failed = true;
    return false;
}

bool OutputFolder::Claim(const std::string& relative, fs::path& file) {
    if (!SafeRelative(relative)) {
        return Fail(relative, "refused: not a plain path inside the output folder");
    }
    {
        std::lock_guard lock(_mutex);
        // Insert tests and records in one step, so when two threads bring the same name only one
        // proceeds. The failure is noted here directly because Fail would lock the mutex again.
        if (!_written.insert(relative).second) {
            _failed = true;
            std::cerr << "assetgen: " << relative << " is generated twice\n";
            return false;
        }
    }
    file = _root / relative;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) {
        return Fail(relative, "cannot create its folder: " + error.message());
    }
    return true;
}

bool OutputFolder::WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    fs::path file;
    if (!Claim(relative, file)) {
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the single check below also catches late write errors, as
    // well as a failed open.
    out.close();
    if (!out) {
        return Fail(relative, "writing failed");
    }
    return true;
}

bool OutputFolder::WriteText(const std::string& relative, const std::string& text) {
    return WriteBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool OutputFolder::WritePng(const std::string& relative, const Image& image) {
    // Failing before Claim leaves the name unrecorded, so Finish removes a copy listed by the
    // previous run.
    if (image.Empty()) {
        return Fail(relative, "the picture is empty");
    }
    const std::vector<std::uint8_t> png =
        PngEncoder::Encode(image.ToRgba8(), image.Width(), image.Height());
    if (png.empty()) {
        return Fail(relative, "PNG encoding failed");
    }
    return WriteBytes(relative, png);
}

bool OutputFolder::CopyFile(const std::string& relative, const fs::path& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return Fail(relative, "cannot read " + source.string());
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    const std::string bytes = contents.str();
    return WriteBytes(relative, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool OutputFolder::Finish() {
    // Held to the end, so nothing in here may call Fail, which takes the same mutex.
    std::lock_guard lock(_mutex);
    const fs::path manifest = _root / kManifestName;
    std::ifstream previous(manifest);
    for (std::string line; std::getline(previous, line);) {
        // Names come from a file on disk, so they are checked again before anything is deleted.
        if (!line.empty() && !_written.contains(line) && SafeRelative(line)) {
            std::error_code error;
            // A removal error is ignored and does not fail the run.
            fs::remove(_root / line, error);
        }
    }
    previous.close();
    // Truncation destroys the old list, so it must come after the loop has read it.
    std::ofstream out(manifest, std::ios::trunc);
    for (const std::string& name : _written) {
        out << name << "\n";
    }
    out.close();
    if (!out) {
        std::cerr << "assetgen: cannot write " << manifest.string() << "\n";
        _failed = true;
    }
    return !_failed;
}

}  // namespace assetgen
