// A fixture with an offscreen GL context and a renderer, and helpers to draw a list into a
// small offscreen picture and read its pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine::test {

using Rgba = std::array<int, 4>;

/// Pixels read back from a picture, addressed like the screen: origin bottom-left.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> topFirst;

    [[nodiscard]] Rgba At(int x, int y) const {
        const auto row = static_cast<std::size_t>(height - 1 - y);
        const std::size_t at =
            (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {topFirst[at], topFirst[at + 1], topFirst[at + 2], topFirst[at + 3]};
    }
    /// Pixels whose alpha or colour differs from `background`.
    [[nodiscard]] int CountNot(Rgba background) const {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                count += At(x, y) != background ? 1 : 0;
            }
        }
        return count;
    }
};

/// A texture from a list of RGBA pixels, top row first.
inline std::shared_ptr<const Texture> MakeTexture(int width, int height,
                                                  std::vector<std::uint8_t> pixels) {
    return std::make_shared<const Texture>(std::move(pixels), width, height, "test texture");
}

inline std::shared_ptr<const Texture> SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                   std::uint8_t a = 255) {
    return MakeTexture(1, 1, {r, g, b, a});
}

class GlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = Window::OpenOffscreen(16, 16);
        if (!window) {
            // A machine that must draw (CI with MB_REQUIRE_GL=1) fails instead of skipping.
            if (std::getenv("MB_REQUIRE_GL") != nullptr) {
                FAIL() << "no GL context could be made (see the log line above)";
            }
            GTEST_SKIP() << "no GL context could be made on this machine; drawing not tested";
        }
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->Ready());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    /// Draws `list` into a fresh `width` x `height` target over opaque black.
    Picture Draw(const DrawList& list, int width, int height,
                 const ColorGradingSettings& grading = {}) {
        RenderTarget target(width, height);
        EXPECT_TRUE(target.Valid());
        lastStats = renderer->Render(list, &target, width, height, grading, {0, 0, 0, 1});
        return {width, height, target.ReadPixels()};
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    DrawStats lastStats;
};

}  // namespace engine::test
