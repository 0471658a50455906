// The program draws the title screen: its button, picture and title where the scene puts them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

// Compares red, green and blue only, so a pixel's alpha byte plays no part. The tolerance is
// inclusive on both sides: with 24, an expected 216 accepts 192 to 240.
bool Near(const unsigned char* pixel, const Rgb& expected, int tolerance = 10) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(pixel[i] - expected[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

TEST(IntroScreenshotTest, TheTitleScreenShowsItsButtonTankAndTitle) {
    const fs::path folder =
        fs::temp_directory_path() / ("mb-intro-shot-" + std::to_string(getpid()));
    // A picture left by an earlier process with the same id would defeat the exists check below,
    // so the folder starts empty.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shot = folder / "intro.png";
    const std::string command = std::string(MB_PROGRAM_PATH) + " --screenshot " + shot.string() +
                                " --scene IntroScene --frames 3 --data-dir " +
                                (folder / "data").string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Skips only if the run failed, no picture was written and MB_REQUIRE_GL is unset; a failure
    // that still left a picture goes on to the assertion.
    if (status != 0 && std::getenv("MB_REQUIRE_GL") == nullptr && !fs::exists(shot)) {
        fs::remove_all(folder);
        GTEST_SKIP() << "the program could not draw here (no GL context)";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb return four bytes per pixel whatever the file holds, which the offset
    // in `at` relies on.
    unsigned char* data = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(width, 1080);
    ASSERT_EQ(height, 1920);
    // Canvas units are picture pixels here; y counts from the top of the picture.
    const auto at = [&](int x, int yFromBottom) {
        // Rows are stored top first, so y is flipped: 530 from the bottom is row 1920 - 1 - 530 =
        // 1389.
        return data + (static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 4;
    };
    EXPECT_TRUE(Near(at(340, 530), {216, 144, 30}, 24)) << "the orange START button, left of "
                                                           "its label";
    EXPECT_TRUE(Near(at(540, 920), {125, 151, 77}, 24)) << "the green tank's turret";
    int titlePixels = 0;
    // The band is 200 rows of 1080 pixels, 216000 in all, so the 10000 below asks for just under
    // 5% of it.
    for (int y = 1480; y < 1680; ++y) {
        for (int x = 0; x < width; ++x) {
            titlePixels += Near(at(x, y), {0xFF, 0xD8, 0x4A}, 24) ? 1 : 0;
        }
    }
    EXPECT_GT(titlePixels, 10000) << "the yellow title is drawn";
    stbi_image_free(data);
    fs::remove_all(folder);
}

}  // namespace
