// Scratch asset roots and tiny PNG files made at run time, so no binary is committed.
#include "engine/resources/TempAssetRoot.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <fstream>

namespace engine::testing {

// Gives a test its own folder: the constructor makes a uniquely named scratch folder with a root
// inside, the write methods put files under that root, and the destructor removes the whole
// scratch folder. WritePng chains EncodePng and Write, so an image is built in memory and then
// stored like other bytes. A failure of mkdtemp, of a write or of the encoder is recorded as a
// GoogleTest failure, which does not stop the test.
TempAssetRoot::TempAssetRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mb-assets-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
    }
    _base = pattern;
    _root = _base / "root";
    std::filesystem::create_directories(_root);
}

TempAssetRoot::~TempAssetRoot() {
    std::error_code error;
    // The overload with an error_code does not throw on a file system error; an exception leaving
    // a destructor would end the program.
    std::filesystem::remove_all(_base, error);
}

std::filesystem::path TempAssetRoot::Write(std::string_view relative,
                                           std::string_view bytes) const {
    // Folds ".." steps: "../a.png" becomes a file beside the root, still inside the scratch
    // folder.
    const std::filesystem::path file = (_root / relative).lexically_normal();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << file;
    return file;
}

std::filesystem::path TempAssetRoot::WritePng(std::string_view relative, int width, int height,
                                              int channels,
                                              const std::vector<std::uint8_t>& pixels) const {
    return Write(relative, EncodePng(width, height, channels, pixels));
}

std::string TempAssetRoot::EncodePng(int width, int height, int channels,
                                     const std::vector<std::uint8_t>& pixels) {
    std::string png;
    // The encoder may deliver its output in pieces, so each is appended. The lambda captures
    // nothing because the library takes a plain function pointer; the string travels as context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the length of a row in bytes. Rows are packed, so pixels must hold
    // height times that many.
    const int written = stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(),
                                               width * channels);
    EXPECT_NE(written, 0) << "stb_image_write failed";
    return png;
}

std::vector<std::uint8_t> TempAssetRoot::Pattern(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Channel 1 of pixel (3, 2) is 120 + 14 + 1 = 135; at x = 7 the 280 wraps round to
                // 24.
                pixels.push_back(c == 3 ? 200
                                        : static_cast<std::uint8_t>((40 * x + 7 * y + c) % 256));
            }
        }
    }
    return pixels;
}

}  // namespace engine::testing
