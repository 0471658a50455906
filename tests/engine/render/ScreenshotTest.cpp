// Screenshots: a valid PNG of the asked size, the right way up, and clear failures.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"

namespace engine::test {
namespace {

// Renders draw lists through Screenshot::Save and checks the bytes on disk, the decoded pixels and
// the failure paths. The fixture runs GlTest::SetUp first and then makes a folder under the
// system's temporary directory, named after the run's random seed and the current test, so
// different tests of a run do not share files. TearDown goes the other way round: the folder and
// its contents go first, then the base class cleans up.
class ScreenshotTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("mb-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GlTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(ScreenshotTest, WritesAPngOfTheAskedSizeTopRowFirst) {
    // Red over the bottom half, blue over the top half.
    DrawList list;
    Quad bottom = Quad::FromRect(0, 0, 48, 40);
    bottom.color = {1, 0, 0, 1};
    Quad top = Quad::FromRect(0, 40, 48, 40);
    top.color = {0, 0, 1, 1};
    list.AddQuad(bottom, nullptr);
    list.AddQuad(top, nullptr);
    const auto file = folder / "shot.png";
    ASSERT_TRUE(Screenshot::Save(*renderer, list, 48, 80, {}, {0, 0, 0, 1}, file));

    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, so a pixel
    // is 4 bytes below.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 80);
    // The file's first row is the picture's top: blue.
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[0], 0);
    // Offset of the bottom row's first pixel: 79 rows of 48 pixels of 4 bytes, 15168.
    const std::size_t last = (static_cast<std::size_t>(79) * 48) * 4;
    EXPECT_EQ(pixels[last], 255);
    EXPECT_EQ(pixels[last + 2], 0);
    stbi_image_free(pixels);
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png.tmp"));
}

TEST_F(ScreenshotTest, FailuresAreReportedAndLeaveNoFile) {
    ScopedLogCapture log;
    DrawList list;
    EXPECT_FALSE(Screenshot::Save(*renderer, list, 0, 10, {}, {0, 0, 0, 1}, folder / "zero.png"));
    EXPECT_TRUE(log.Contains("zero.png")) << log.Text();
    const auto missing = folder / "no-such-folder" / "shot.png";
    EXPECT_FALSE(Screenshot::Save(*renderer, list, 8, 8, {}, {0, 0, 0, 1}, missing));
    EXPECT_TRUE(log.Contains("no-such-folder")) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Ten bytes are too few for 2 x 2 pixels, which need 12 even at three bytes each.
    const std::vector<std::uint8_t> few(10);
    EXPECT_FALSE(Screenshot::WritePng(folder / "few.png", few, 2, 2));
    EXPECT_FALSE(std::filesystem::exists(folder / "few.png"));
}

}  // namespace
}  // namespace engine::test
