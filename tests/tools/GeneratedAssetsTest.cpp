// The generated assets hold every picture and sound the game asks for: what the scenes,
// templates and animation files reference, what the tables name (tank pictures and sounds,
// each chapter's monsters and backgrounds) and the fixed names the game's code uses. Atlases
// load through the game's loader and their sprites do not overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GeneratedAssets.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceAssets = MB_SOURCE_ASSETS_DIR;
const fs::path kBuildAssets = MB_BUILD_ASSETS_DIR;

// The loader and the tables are static, built once for the whole suite and shared by its tests, so
// a test must not change them in a way another would notice.
class GeneratedAssetsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        resources = new engine::Resources({kSourceAssets, kBuildAssets});
        // The shared instance is set only while the tables load and is cleared straight after. The
        // tests themselves go through the `resources` pointer.
        engine::Resources::SetInstance(resources);
        table = new DataTable();
        DataProblems problems;
        loaded = table->LoadEveryTable(problems);
        engine::Resources::SetInstance(nullptr);
    }
    static void TearDownTestSuite() {
        delete table;
        delete resources;
        table = nullptr;
        resources = nullptr;
    }
    // The load result is kept from the suite's setup and asserted here, because a fatal failure in
    // SetUp makes GoogleTest skip the test body. No test then runs on half-loaded tables.
    void SetUp() override { ASSERT_TRUE(loaded) << "the game's tables do not load"; }

    static void ExpectSprite(const std::string& atlas, const std::string& sprite,
                             const std::string& why) {
        // Comparing the message with an empty string, rather than testing a bool, puts the reason
        // for the miss into the failure output. An empty `atlas` asks for a single sprite.
        EXPECT_EQ(Unresolved(*resources, {atlas, sprite, false, why}), "") << why;
    }
    static void ExpectSound(const std::string& path, const std::string& why) {
        EXPECT_EQ(Unresolved(*resources, {"", path, true, why}), "") << why;
    }
    // Calls `check` with the atlas's name, its pixels and each sprite of every generated atlas.
    static void ForEverySprite(
        const std::function<void(const std::string& atlas, const engine::Texture& pixels,
                                 const std::string& name, const engine::Sprite& sprite)>& check) {
        for (const auto& entry : fs::directory_iterator(kBuildAssets / "Atlases")) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            // The file name without its extension is the atlas's name to the loader:
            // "TanksAtlas.json" is loaded as "TanksAtlas".
            const std::string atlasName = entry.path().stem().string();
            const auto atlas = resources->LoadAtlas(atlasName);
            // A fatal assertion leaves only this function: the remaining atlases go unchecked and
            // the test is marked as failed, but the calling test carries on after the call.
            ASSERT_NE(atlas, nullptr) << entry.path();
            const engine::Texture& texture = *atlas->GetTexture();
            // The checks index the texture's bytes directly, so the pixels must still be in
            // memory.
            ASSERT_TRUE(texture.HasPixels()) << entry.path();
            for (const std::string& name : atlas->SpriteNames()) {
                check(atlasName, texture, name, *atlas->GetSprite(name));
            }
        }
    }

    static inline engine::Resources* resources = nullptr;
    static inline DataTable* table = nullptr;
    static inline bool loaded = false;
};

TEST_F(GeneratedAssetsTest, TheReferenceScanFindsSpriteAndSoundFieldsAndReportsMissingOnes) {
    std::ifstream in(fs::path(MB_TEST_FIXTURES_DIR) / "tools/fixtures/References.json");
    const std::vector<Reference> found =
        FindReferences(nlohmann::json::parse(in), "References.json");
    ASSERT_EQ(found.size(), 4u);  // the text field and the object with extra keys are not ones
    std::vector<std::string> problems;
    // The problems are gathered in the order of the references, so the comparison below shows both
    // which ones resolve and that only the second does not.
    for (const Reference& r : found) {
        problems.push_back(Unresolved(*resources, r));
    }
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "", "atlas \"CommonUIAtlas\" has no sprite \"common_icon_nothing\"", "", ""}));
    // The pointer names the object that holds the reference, not the string inside it: here the
    // value of the component's "clip" member is itself a {"clip"} object.
    EXPECT_EQ(found[3].where, "References.json: /roots/3/components/0/clip");
}

TEST_F(GeneratedAssetsTest, EverySpriteAndSoundTheAssetFilesReferenceExists) {
    // The references come from the source folder alone but are resolved through both asset
    // folders. The expectation is not fatal, so one run lists every missing asset along with the
    // place that names it.
    for (const Reference& r : FindReferencesUnder(kSourceAssets)) {
        EXPECT_EQ(Unresolved(*resources, r), "") << r.where;
    }
}

TEST_F(GeneratedAssetsTest, EveryGeneratedAtlasLoadsAndItsSpritesDoNotOverlap) {
    int atlases = 0;
    for (const auto& entry : fs::directory_iterator(kBuildAssets / "Atlases")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++atlases;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        // Captures the log for this atlas only, so that a failed load can show the last logged
        // line as its reason.
        engine::ScopedLogCapture log;
        ASSERT_NE(resources->LoadAtlas(name), nullptr)
            << (log.Lines().empty() ? "" : log.Lines().back().text);
        std::ifstream in(entry.path());
        const nlohmann::json list = nlohmann::json::parse(in);
        const auto& sprites = list["sprites"];
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a sprite with itself.
            for (std::size_t j = i + 1; j < sprites.size(); ++j) {
                const auto& a = sprites[i];
                const auto& b = sprites[j];
                // Two rectangles are apart when one ends at or before the other's start on either
                // axis. Touching is allowed: x 0 with w 10 ends at 10, so a neighbour may start at
                // x 10.
                const bool apart = a["x"].get<int>() + a["w"].get<int>() <= b["x"].get<int>() ||
                                   b["x"].get<int>() + b["w"].get<int>() <= a["x"].get<int>() ||
                                   a["y"].get<int>() + a["h"].get<int>() <= b["y"].get<int>() ||
                                   b["y"].get<int>() + b["h"].get<int>() <= a["y"].get<int>();
                EXPECT_TRUE(apart) << a["name"] << " overlaps " << b["name"];
            }
        }
    }
    // Without a minimum count, an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(atlases, 5);
}

// Drawing a sprite only inside its outline must change no pixel: every texel with any alpha,
// with the one-texel reach of bilinear filtering round it, lies inside.
TEST_F(GeneratedAssetsTest, EverySpritesOutlineHoldsAllItsVisibleTexels) {
    // Needs a convex outline listed anticlockwise with y upward. The cross product is negative
    // when p lies to the right of an edge: for the edge (0,0) to (1,0), the point (0.5,0.5) gives
    // 0.5 and is inside, while (0.5,-0.1) gives -0.1 and is outside. The small tolerance keeps
    // rounding from rejecting points on an edge.
    const auto inside = [](const std::vector<engine::Vec2>& outline, engine::Vec2 p) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const engine::Vec2 a = outline[i];
            const engine::Vec2 b = outline[(i + 1) % outline.size()];
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-6f) {
                return false;
            }
        }
        return true;
    };
    int outlined = 0;
    ForEverySprite([&](const std::string& atlasName, const engine::Texture& texture,
                       const std::string& name, const engine::Sprite& sprite) {
        const std::vector<engine::Vec2>& outline = sprite.Outline();
        // An outline is optional. The return ends the check of this one sprite, not the walk over
        // the atlases.
        if (outline.empty()) {
            return;
        }
        ++outlined;
        const engine::PixelRect& r = sprite.Rect();
        const auto w = static_cast<float>(r.width);
        const auto h = static_cast<float>(r.height);
        int outside = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                // Index of the texel's alpha byte in the whole atlas texture, whose rows run from
                // the top down.
                const std::size_t at =
                    (static_cast<std::size_t>(r.y + y) * static_cast<std::size_t>(texture.Width()) +
                     static_cast<std::size_t>(r.x + x)) *
                        4 +
                    3;
                if (texture.Pixels()[at] == 0) {
                    continue;
                }
                const float cx = static_cast<float>(x) + 0.5f;
                // The outline has y upward while the rows run downward, hence the flip: in a
                // sprite 10 high, row 0 has its centre at 9.5.
                const float cy = h - static_cast<float>(y) - 0.5f;
                for (const float dx : {-1.0f, 1.0f}) {
                    for (const float dy : {-1.0f, 1.0f}) {
                        // Corners of the square one texel round the centre, scaled to the
                        // outline's 0..1 range. Testing the four corners is enough, because a
                        // convex outline that holds them holds the whole square. At the sprite's
                        // border the reach is clamped: with w 10 and x 0, the corners lie at 0
                        // (from -0.05) and 0.15.
                        const engine::Vec2 reach{std::clamp((cx + dx) / w, 0.0f, 1.0f),
                                                 std::clamp((cy + dy) / h, 0.0f, 1.0f)};
                        outside += inside(outline, reach) ? 0 : 1;
                    }
                }
            }
        }
        EXPECT_EQ(outside, 0) << atlasName << " " << name;
    });
    // Sprites without an outline are skipped above, so this makes sure that at least one was
    // really tested.
    EXPECT_GT(outlined, 0) << "no sprite has an outline";
    const auto ui = resources->LoadAtlas("CommonUIAtlas");
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->GetSprite("common_range")->Outline().empty())
        << "the round range, drawn large over the battle, leaves its corners undrawn";
}

// Leaving a sprite's faint interior undrawn is only safe if nothing brighter than its alpha
// lies within the filter's reach of it: a sample reads the texels whose centres lie less than
// a texel away on each axis.
TEST_F(GeneratedAssetsTest, EverySpritesFaintInteriorReachesNoTexelAboveItsAlpha) {
    // Whether the square of half-side `half` round `p` meets convex anticlockwise `polygon`:
    // no edge of either separates them.
    const auto meets = [](const std::vector<engine::Vec2>& polygon, engine::Vec2 p, float half) {
        float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
        for (const engine::Vec2 q : polygon) {
            lowX = std::min(lowX, q.x);
            highX = std::max(highX, q.x);
            lowY = std::min(lowY, q.y);
            highY = std::max(highY, q.y);
        }
        // Separation along the square's own axes. Merely touching does not count as meeting, since
        // a texel exactly one texel away has no weight in bilinear filtering.
        if (highX <= p.x - half || lowX >= p.x + half || highY <= p.y - half ||
            lowY >= p.y + half) {
            return false;
        }
        // Separation along the polygon's edges: if all four corners of the square lie strictly
        // outside one edge, that edge's line parts the two shapes. When neither this nor the box
        // test finds a gap, the convex shapes meet.
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const engine::Vec2 a = polygon[i];
            const engine::Vec2 b = polygon[(i + 1) % polygon.size()];
            bool allOutside = true;
            for (const float dx : {-half, half}) {
                for (const float dy : {-half, half}) {
                    const engine::Vec2 c{p.x + dx, p.y + dy};
                    allOutside =
                        allOutside && (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0;
                }
            }
            if (allOutside) {
                return false;
            }
        }
        return true;
    };
    int faint = 0;
    ForEverySprite([&](const std::string& atlasName, const engine::Texture& texture,
                       const std::string& name, const engine::Sprite& sprite) {
        if (sprite.FaintInterior().empty()) {
            return;
        }
        ++faint;
        // A sprite that declares a faint interior must have a ring as well.
        EXPECT_FALSE(sprite.Ring().Empty()) << name;
        const engine::PixelRect& r = sprite.Rect();
        const auto w = static_cast<float>(r.width);
        const auto h = static_cast<float>(r.height);
        std::vector<engine::Vec2> polygon;  // in texels, y upward
        // Scaling to texels makes the filter's reach 1 on both axes, even for a sprite that is not
        // square.
        for (const engine::Vec2 p : sprite.FaintInterior()) {
            polygon.push_back({p.x * w, p.y * h});
        }
        // Brings the 0..1 alpha to the scale of the texture's bytes: 0.17 becomes 43.35, so a
        // texel of 43 is within the limit and one of 44 is above it.
        const float limit = sprite.FaintAlpha() * 255.0f;
        int reached = 0;
        // One texel round the rectangle too: the atlas repeats the edge texels there.
        for (int y = -1; y <= r.height; ++y) {
            for (int x = -1; x <= r.width; ++x) {
                // Positions just outside the rectangle are clamped to the nearest edge texel: x -1
                // reads column 0, and x equal to the width reads the last column. The centre below
                // keeps the unclamped position.
                const std::size_t at =
                    (static_cast<std::size_t>(r.y + std::clamp(y, 0, r.height - 1)) *
                         static_cast<std::size_t>(texture.Width()) +
                     static_cast<std::size_t>(r.x + std::clamp(x, 0, r.width - 1))) *
                        4 +
                    3;
                const engine::Vec2 centre{static_cast<float>(x) + 0.5f,
                                          h - static_cast<float>(y) - 0.5f};
                // The alpha comparison comes first, so the costlier geometry test runs only for
                // texels that are above the limit.
                if (static_cast<float>(texture.Pixels()[at]) > limit &&
                    meets(polygon, centre, 1.0f)) {
                    ++reached;
                }
            }
        }
        EXPECT_EQ(reached, 0) << atlasName << " " << name;
    });
    const auto ui = resources->LoadAtlas("CommonUIAtlas");
    ASSERT_NE(ui, nullptr);
    const auto range = ui->GetSprite("common_range");
    // Fatal, because the alpha limit below says something only about a sprite that has a faint
    // interior.
    ASSERT_FALSE(range->FaintInterior().empty())
        << "the round range, drawn nearly invisible over the battle, has a faint middle";
    EXPECT_LE(range->FaintAlpha(), 0.17f);
    EXPECT_GE(faint, 1);
}

TEST_F(GeneratedAssetsTest, EveryTankKindHasItsPicturesBulletPieceIconAndSounds) {
    for (const std::string_view kind : ConstValue::TankNameArray) {
        for (const char* facing : {"left", "front", "right", "back"}) {
            ExpectSprite("TanksAtlas", "unit_" + std::string(kind) + "_" + facing,
                         "the tank's facings");
        }
    }
    // The loop above builds names from the tank kinds in the code; this one follows the table's
    // rows. Bullets are numbered by the row's index, piece icons by index + 1: row 0 needs
    // "bullet_0" and "common_icon_piece_tank1".
    for (const auto& [index, tank] : table->dic_TankBaseData) {
        const std::string why = "tank table row " + std::to_string(index);
        ExpectSprite("TanksAtlas", tank.imageStr, why + ", Image");
        ExpectSprite("Bullets", "bullet_" + std::to_string(index), why + ", its bullet");
        ExpectSprite("CommonUIAtlas", "common_icon_piece_tank" + std::to_string(index + 1),
                     why + ", its pieces");
        // "none" here and "-" in the explosion column are taken as having no sound, so nothing is
        // looked up for them.
        if (tank.fire_sound != "none") {
            ExpectSound("Sound/Effect/BulletFire/" + tank.fire_sound, why + ", fireSound");
        }
        if (tank.explosionSound != "-") {
            ExpectSound("Sound/Effect/BulletFire/" + tank.explosionSound, why + ", explosionSound");
        }
    }
}

TEST_F(GeneratedAssetsTest, EveryChapterHasItsMonstersGhostAndBackgrounds) {
    // Several stages can share a chapter. The set keeps each chapter once for the ghost and
    // background checks after the loop.
    std::set<int> chapters;
    for (const auto& [stageIndex, stage] : table->dic_StageData) {
        chapters.insert(stage.chapter);
        const std::string atlas = "Monsters_chapter" + std::to_string(stage.chapter);
        // Monsters come from two places, the stage's own list and its waves, and both are checked.
        // One named in both is simply looked up again.
        std::vector<int> monsters(stage.appearEnemy.begin(), stage.appearEnemy.end());
        // The call takes the stage's map key plus one, so key 0 asks for stage 1.
        for (const auto& [second, wave] : table->GetStageData(stage.chapter, stageIndex + 1)) {
            monsters.insert(monsters.end(), wave.EnemyArray.begin(), wave.EnemyArray.end());
        }
        for (const int index : monsters) {
            const MonsterData* monster = table->GetEnemies(index);
            // Fatal, since the monster's name is needed to build the sprite names. Each monster
            // needs 4 facings of 3 frames, 12 sprites in its chapter's atlas.
            ASSERT_NE(monster, nullptr) << "stage " << stageIndex << " names monster " << index;
            for (const char* facing : {"front", "back", "left", "right"}) {
                for (int frame = 1; frame <= 3; ++frame) {
                    ExpectSprite(
                        atlas,
                        "enemy_" + monster->Name + "_" + facing + "_" + std::to_string(frame),
                        "stage " + std::to_string(stageIndex) + " shows " + monster->Name);
                }
            }
        }
    }
    // With no stages, both this loop and the one above would pass without checking anything.
    ASSERT_FALSE(chapters.empty());
    for (const int chapter : chapters) {
        for (int frame = 1; frame <= 3; ++frame) {
            // The ghost is looked up only in its front facing, but in every chapter's atlas.
            ExpectSprite("Monsters_chapter" + std::to_string(chapter),
                         "enemy_Ghost_front_" + std::to_string(frame), "the kill ghost");
        }
        for (int k = 1; k <= 3; ++k) {
            ExpectSprite("", "Bg/stage" + std::to_string(chapter) + "_" + std::to_string(k),
                         "battle background");
        }
    }
}

TEST_F(GeneratedAssetsTest, TheFixedNamesTheGameUsesExist) {
    // Interface sprites the game's code names in "CommonUIAtlas".
    for (const char* name :
         {"common_button_blue_square2", "common_button_red_square2", "common_button_gray_square",
          "common_button_darkgray_square", "common_button_blue_circle2",
          "common_button_gray_circle", "common_icon_gold", "common_icon_gem", "common_icon_oil",
          "common_icon_piece", "common_icon_air", "common_icon_ground"}) {
        ExpectSprite("CommonUIAtlas", name, "named by the game's code");
    }
    // The fallback bullet, the wind tank's tornado sound, the fonts.
    ExpectSprite("Bullets", "bullet_0", "the fallback bullet");
    ExpectSound("Sound/Effect/BulletFire/23934 spooky wind blow-full", "the wind tank's tornado");
    // Fonts are loaded directly because a Reference can describe only a sprite or a sound.
    EXPECT_NE(resources->LoadFont("Fonts/DejaVuSans"), nullptr);
    EXPECT_NE(resources->LoadFont("Fonts/DejaVuSans-Bold"), nullptr);
    // One background per world map page.
    for (std::size_t page = 0; page < table->dic_WorldMapData.size(); ++page) {
        // The table's row count sets how many pages are needed, numbered from 0: three rows ask
        // for "Bg/world_0" to "Bg/world_2".
        ExpectSprite("", "Bg/world_" + std::to_string(page), "world map page");
    }
}

}  // namespace
}  // namespace assetgen::test
