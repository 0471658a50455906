// The battle scene's enemy loop against its grid and interface: every tank that aims at enemies
// reaches the loop from every cell, and the walking enemies cover neither the cells nor the bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "game/battle/BattleTest.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/TankBlock.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"

namespace {

using engine::Vec2;

struct Box {
    Vec2 min;
    Vec2 max;
};

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0;
    if (lengthSquared > 0) {
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f);
    }
    return Vec2::Distance(p, a + ab * t);
}

// Whether a box of half size `half` centred anywhere on the segment a-b overlaps `box`: the
// segment against the box grown by `half` (both axis-aligned, so a sampled walk is exact enough
// at one unit a step).
bool WalkOverlaps(Vec2 a, Vec2 b, Vec2 half, const Box& box) {
    const float length = Vec2::Distance(a, b);
    const int steps = std::max(1, static_cast<int>(length));
    for (int i = 0; i <= steps; ++i) {
        const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        if (p.x + half.x > box.min.x && p.x - half.x < box.max.x && p.y + half.y > box.min.y &&
            p.y - half.y < box.max.y) {
            return true;
        }
    }
    return false;
}

class BattlePathReachTest : public battle_test::BattleTest {
  protected:
    void SetUp() override {
        StartBattle(1);
        space = Enemies().trans_EnemyParents();
        ASSERT_NE(space, nullptr);
        for (const engine::Transform* point : Game().trans_WayPoint()) {
            ASSERT_NE(point, nullptr);
            loop.push_back(In(point->Position()));
        }
        ASSERT_GE(loop.size(), 3U) << "the enemy path is a loop of way points";
    }

    // A world point in the enemies' parent space, where they walk and ranges are measured.
    [[nodiscard]] Vec2 In(engine::Vec3 world) const {
        return space->InverseTransformPoint(world).XY();
    }
    [[nodiscard]] Box BoxOf(const engine::LayoutRect& rect) const {
        Box box{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
        for (const engine::Vec3& corner : rect.WorldCorners()) {
            const Vec2 p = In(corner);
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
        }
        return box;
    }
    [[nodiscard]] float LoopDistance(Vec2 p) const {
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < loop.size(); ++i) {
            nearest = std::min(nearest, DistanceToSegment(p, loop[i], loop[(i + 1) % loop.size()]));
        }
        return nearest;
    }

    engine::Transform* space = nullptr;
    std::vector<Vec2> loop;
};

TEST_F(BattlePathReachTest, EveryAimingTankReachesTheLoopFromEveryCell) {
    const std::vector<TankBlock*> cells = Grid().AllBlocks();
    ASSERT_EQ(cells.size(), 15U);
    int checkedKinds = 0;
    for (const auto& [index, row] : TableController::instance->dataTable->dic_TankBaseData) {
        // A buff tank only reaches its neighbours; a mine tank lays mines anywhere on the path.
        if (row.bulletTypeA == BULLET_TYPE::BUFF_ATTACK || row.bulletTypeA == BULLET_TYPE::MINE) {
            continue;
        }
        ++checkedKinds;
        for (const TankBlock* cell : cells) {
            const float distance = LoopDistance(In(cell->GetTransform().Position()));
            EXPECT_LE(distance, static_cast<float>(row.baseRange))
                << row.tankName << " (range " << row.baseRange << ") in "
                << cell->GetObject().Name() << " is " << distance << " from the loop";
        }
    }
    EXPECT_GE(checkedKinds, 10) << "the tank table's aiming kinds were all skipped";
}

TEST_F(BattlePathReachTest, EnemiesWalkAroundTheGridAndClearOfTheBars) {
    ASSERT_GE(RunUntil([] { return !LivingEnemies().empty(); }), 0) << "no enemy came";
    const auto* body =
        engine::LayoutRect::Of(LivingEnemies().front()->GetTransform().Find("Image")->GetObject());
    ASSERT_NE(body, nullptr);
    const Box bodyBox = BoxOf(*body);
    const Vec2 half = (bodyBox.max - bodyBox.min) * 0.5f;

    struct Area {
        const char* path;
        const char* what;
    };
    const std::array<Area, 3> areas{{
        {"MainCanvas/TankArea/TankGrid", "the grid"},
        {"UICanvas/UIPanel/TopUI/Panel", "the top bar"},
        {"UICanvas/UIPanel/BottomUI/Panel", "the bottom bar"},
    }};
    for (const Area& area : areas) {
        engine::SceneObject* object = engine::InputDriver::FindByPath(area.path);
        ASSERT_NE(object, nullptr) << area.path;
        const auto* rect = engine::LayoutRect::Of(*object);
        ASSERT_NE(rect, nullptr) << area.path;
        const Box box = BoxOf(*rect);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            EXPECT_FALSE(WalkOverlaps(loop[i], loop[(i + 1) % loop.size()], half, box))
                << "an enemy walking from way point " << i << " covers " << area.what;
        }
    }
    // Around the grid: the loop's box holds the grid's box.
    const Box grid =
        BoxOf(*engine::LayoutRect::Of(*engine::InputDriver::FindByPath(areas[0].path)));
    Box around{loop[0], loop[0]};
    for (const Vec2& p : loop) {
        around.min = {std::min(around.min.x, p.x), std::min(around.min.y, p.y)};
        around.max = {std::max(around.max.x, p.x), std::max(around.max.y, p.y)};
    }
    EXPECT_TRUE(around.min.x < grid.min.x && around.max.x > grid.max.x &&
                around.min.y < grid.min.y && around.max.y > grid.max.y)
        << "the loop runs around the grid";
}

}  // namespace
