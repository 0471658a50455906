// The stored contrast and saturation change the picture the program draws: the first battle frame
// drawn with the neutral settings, without saturation and with strong contrast.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    /// The pixel at canvas point (x, y), y counted from the bottom of the picture.
    [[nodiscard]] std::array<int, 3> At(int x, int yFromBottom) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

int Spread(const std::array<int, 3>& pixel) {
    return *std::max_element(pixel.begin(), pixel.end()) -
           *std::min_element(pixel.begin(), pixel.end());
}

class PictureSettingsScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mb-picture-shot-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    /// Draws stage 1's battle (a scene moved to, so its camera takes the player's picture
    /// settings) with `contrast` and `saturation` stored in a data folder of its
    /// own; false (the test skipped) when no picture can be drawn here.
    bool Draw(const std::string& name, float contrast, float saturation, Picture& picture) {
        const fs::path data = folder / name;
        fs::create_directories(data);
        {
            engine::PrefsStore prefs(data / engine::DataFolder::kPrefsFileName);
            prefs.SetFloat("Contrast", contrast);
            prefs.SetFloat("Saturation", saturation);
            EXPECT_TRUE(prefs.Save());
        }
        const fs::path shot = folder / (name + ".png");
        const std::string command = std::string(MB_PROGRAM_PATH) + " --screenshot " +
                                    shot.string() + " --stage 1 --seed 7 --frames 90 --data-dir " +
                                    data.string() + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        if (status != 0 && std::getenv("MB_REQUIRE_GL") == nullptr && !fs::exists(shot)) {
            return false;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        int channels = 0;
        unsigned char* pixels =
            stbi_load(shot.string().c_str(), &picture.width, &picture.height, &channels, 4);
        if (pixels == nullptr) {
            ADD_FAILURE() << "no picture from " << command;
            return true;
        }
        picture.rgba.assign(pixels,
                            pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
        stbi_image_free(pixels);
        return true;
    }

    fs::path folder;
};

TEST_F(PictureSettingsScreenshotTest, StoredContrastAndSaturationChangeTheDrawnFrame) {
    Picture neutral;
    Picture grey;
    Picture strong;
    // The three programs draw at the same time; each has a data folder of its own.
    auto neutralDrawn =
        std::async(std::launch::async, [&] { return Draw("neutral", 1.0f, 0.5f, neutral); });
    auto greyDrawn = std::async(std::launch::async, [&] { return Draw("grey", 1.0f, 0.0f, grey); });
    const bool strongDrawn = Draw("strong", 2.0f, 0.5f, strong);
    if (!neutralDrawn.get() || !greyDrawn.get() || !strongDrawn) {
        GTEST_SKIP() << "the program could not draw here (no GL context)";
    }
    ASSERT_EQ(neutral.width, 1080);
    ASSERT_EQ(neutral.height, 1920);
    ASSERT_EQ(grey.rgba.size(), neutral.rgba.size());
    ASSERT_EQ(strong.rgba.size(), neutral.rgba.size());

    // Colour is everywhere in the neutral frame (the field, the tanks, the wallet icons) and
    // nowhere once saturation is gone.
    long colourfulNeutral = 0;
    long colourfulGrey = 0;
    for (int y = 0; y < neutral.height; y += 8) {
        for (int x = 0; x < neutral.width; x += 8) {
            colourfulNeutral += Spread(neutral.At(x, y)) > 40 ? 1 : 0;
            colourfulGrey += Spread(grey.At(x, y)) > 12 ? 1 : 0;
        }
    }
    EXPECT_GT(colourfulNeutral, 3000) << "the neutral picture keeps its colour";
    EXPECT_LT(colourfulGrey, colourfulNeutral / 100) << "no saturation leaves grey";

    // Contrast pushes colours away from mid grey; the battle frame is mostly dark, so its dark
    // parts show it: they get darker.
    long darker = 0;
    for (int y = 0; y < neutral.height; y += 8) {
        for (int x = 0; x < neutral.width; x += 8) {
            const auto before = neutral.At(x, y);
            const auto after = strong.At(x, y);
            const int sumBefore = before[0] + before[1] + before[2];
            const int sumAfter = after[0] + after[1] + after[2];
            if (sumBefore < 3 * 100 && sumAfter < sumBefore - 6) {
                ++darker;
            }
        }
    }
    EXPECT_GT(darker, 2000) << "dark parts get darker with more contrast";
}

}  // namespace
