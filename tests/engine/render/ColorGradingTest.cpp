// Colour grading through the full-screen pass: neutral settings change nothing, saturation
// -100 is grey, contrast -100 is mid grey, the filter multiplies, and the camera's values apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/render/ColorGrading.h"

namespace engine::test {
namespace {

// Four colour swatches side by side, each 4 x 4 pixels.
const std::vector<Color> kSwatches = {
    {0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.6f, 0.3f, 1}, {0.2f, 0.3f, 0.95f, 1}, {0.05f, 0.05f, 0.05f, 1}};

DrawList Swatches() {
    DrawList list;
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        Quad quad = Quad::FromRect(static_cast<float>(i) * 4, 0, 4, 4);
        quad.color = kSwatches[i];
        list.AddQuad(quad, nullptr);
    }
    return list;
}

class ColorGradingTest : public GlTest {
  protected:
    std::vector<Rgba> Graded(const ColorGradingSettings& settings) {
        const Picture picture = Draw(Swatches(), 16, 4, settings);
        std::vector<Rgba> colours;
        for (std::size_t i = 0; i < kSwatches.size(); ++i) {
            colours.push_back(picture.At(static_cast<int>(i) * 4 + 2, 2));
        }
        return colours;
    }
};

TEST_F(ColorGradingTest, NeutralSettingsLeaveThePicture) {
    const std::vector<Rgba> plain = Graded({});
    // Tiny but not neutral: the pass runs and must still give the same picture.
    const std::vector<Rgba> passed = Graded({0, 0, {1, 1, 0.9999f, 1}});
    EXPECT_EQ(lastStats.drawCalls, 2) << "the grading pass must have run";
    for (std::size_t i = 0; i < plain.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(passed[i][c], plain[i][c], 1) << "swatch " << i << " channel " << c;
        }
    }
}

TEST_F(ColorGradingTest, FullDesaturationGivesGreyOfTheSameLuminance) {
    const std::vector<Rgba> grey = Graded({0, -100, Color::White()});
    for (std::size_t i = 0; i < grey.size(); ++i) {
        EXPECT_NEAR(grey[i][0], grey[i][1], 1) << "swatch " << i;
        EXPECT_NEAR(grey[i][1], grey[i][2], 1) << "swatch " << i;
        const Color& c = kSwatches[i];
        const float luma = 0.2126729f * c.r + 0.7151522f * c.g + 0.0721750f * c.b;
        EXPECT_NEAR(grey[i][0], luma * 255.0f, 2) << "swatch " << i;
    }
}

TEST_F(ColorGradingTest, ContrastMovesAwayFromOrOntoMidGrey) {
    const std::vector<Rgba> plain = Graded({});
    const std::vector<Rgba> flat = Graded({-100, 0, Color::White()});
    for (const Rgba& colour : flat) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(colour[c], 128, 1);
        }
    }
    const std::vector<Rgba> strong = Graded({100, 0, Color::White()});
    // Swatch 0: red is light, blue dark; more contrast spreads them further apart.
    EXPECT_GT(strong[0][0], plain[0][0]);
    EXPECT_LT(strong[0][2], plain[0][2]);
    EXPECT_LT(strong[3][0], plain[3][0]) << "near black gets darker";
    // A dark channel (0.3) darkens but stays visible: full contrast must not crush it to black.
    EXPECT_LT(strong[1][2], plain[1][2]);
    EXPECT_GT(strong[1][2], 30);
}

TEST_F(ColorGradingTest, FilterMultipliesEachChannel) {
    const std::vector<Rgba> plain = Graded({});
    const std::vector<Rgba> redOnly = Graded({0, 0, {1, 0, 0, 1}});
    const std::vector<Rgba> dimmed = Graded({0, 0, {0.9f, 0.9f, 0.9f, 1}});
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(redOnly[i][0], plain[i][0], 1);
        EXPECT_EQ(redOnly[i][1], 0);
        EXPECT_EQ(redOnly[i][2], 0);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(dimmed[i][c], plain[i][c] * 0.9, 1.5) << "swatch " << i;
        }
    }
}

TEST_F(ColorGradingTest, UsesTheCameraSettings) {
    Engine engine;
    SceneObject* object = SceneObject::Create("Main Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetSaturation(-100);
    const ColorGradingSettings settings = ColorGradingSettings::FromCamera(camera);
    EXPECT_FALSE(settings.IsNeutral());
    const std::vector<Rgba> grey = Graded(settings);
    EXPECT_NEAR(grey[0][0], grey[0][1], 1);
    EXPECT_NEAR(grey[0][1], grey[0][2], 1);
    EXPECT_TRUE(ColorGradingSettings::FromCamera(nullptr).IsNeutral());
}

}  // namespace
}  // namespace engine::test
