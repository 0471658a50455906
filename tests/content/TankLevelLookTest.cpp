// A tank's merge level shows in its drawn look, not only in the badge's number: the battle is
// drawn offscreen with a tank at level 1, then at level 2, and the pixels of its cell outside
// the badge must differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiDrawSource.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/BattleTest.h"
#include "game/battle/TankBlock.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"

namespace {

constexpr int kWidth = 540;  // half the design: one pixel is two canvas units
constexpr int kHeight = 960;

class TankLevelLookTest : public battle_test::BattleTest {
  protected:
    void SetUp() override {
        window = engine::Window::OpenOffscreen(16, 16);
        if (!window) {
            if (std::getenv("MB_REQUIRE_GL") != nullptr) {
                FAIL() << "no GL context could be made";
            }
            GTEST_SKIP() << "no GL context could be made here; drawing not tested";
        }
        renderer = std::make_unique<engine::Renderer>();
        ASSERT_TRUE(renderer->Ready());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    /// The battle as the screen shows it now, RGBA, top row first.
    std::vector<std::uint8_t> Draw() {
        engine::DrawList list;
        engine::UiDrawSource drawer;
        drawer.Draw(engine::UiSystem::Of(*engine), list, kWidth, kHeight);
        engine::RenderTarget target(kWidth, kHeight);
        EXPECT_TRUE(target.Valid());
        renderer->Render(list, &target, kWidth, kHeight, {}, {0, 0, 0, 1});
        return target.ReadPixels();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(TankLevelLookTest, ALevelTwoTankIsDrawnDifferentlyFromALevelOneTankBesideItsBadge) {
    StartBattle(1);
    BuyTank();
    const std::vector<TankBlock*> cells = FullCells();
    ASSERT_EQ(cells.size(), 1U);
    MyTank* tank = TankIn(cells.front());
    ASSERT_EQ(tank->tankinfo()->tankMergeLv, 0);
    // The cell's centre in canvas units (192 to a world unit, the screen's centre at 0).
    const engine::Vec3 world = cells.front()->GetTransform().Position();
    const engine::Vec2 at{world.x * 192.0f, world.y * 192.0f};

    const std::vector<std::uint8_t> one = Draw();
    tank->UpgradeTank();  // what a merge does to the tank that stays
    ASSERT_EQ(tank->tankinfo()->tankMergeLv, 1);
    const std::vector<std::uint8_t> two = Draw();
    if (const char* dump = std::getenv("MB_DUMP")) {
        engine::Screenshot::WritePng(std::string(dump) + "_1.png", one, kWidth, kHeight);
        engine::Screenshot::WritePng(std::string(dump) + "_2.png", two, kWidth, kHeight);
    }

    // The cell is 144 canvas units across (72 pixels here); the badge sits in its top-left
    // quarter and is left out.
    const float scale = static_cast<float>(kWidth) / 1080.0f;
    const int cx = static_cast<int>((at.x + 540.0f) * scale);  // pixels from the left
    const int cy = static_cast<int>((at.y + 960.0f) * scale);  // pixels from the bottom
    const int half = static_cast<int>(72 * scale);
    int differing = 0;
    int compared = 0;
    for (int y = cy - half; y < cy + half; ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            if (x < cx && y > cy) {
                continue;  // the badge's quarter (y up from the bottom)
            }
            const std::size_t i =
                (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) *
                4;
            int change = 0;
            for (int c = 0; c < 3; ++c) {
                change = std::max(change, std::abs(one[i + c] - two[i + c]));
            }
            differing += change > 40 ? 1 : 0;
            ++compared;
        }
    }
    EXPECT_GT(differing, compared / 20)
        << differing << " of " << compared << " pixels outside the badge changed";
}

}  // namespace
