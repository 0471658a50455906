// The generated pictures and sounds are what they claim to be, as far as numbers can tell:
// units are shapes (not boxes, not empty), the four facings and three walking frames are
// different pictures, the tank kinds look different from one another, the world map's pages
// meet without a seam, sounds are audible and not clipped, and music loops join without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GeneratedAssets.h"
#include "engine/resources/Resources.h"
#include "game/data/ConstValue.h"

namespace assetgen::test {
namespace {

class GeneratedLooksTest : public ::testing::Test {
  protected:
    static Pixels Sprite(const std::string& atlas, const std::string& name) {
        const auto sprite = resources.LoadAtlasSprite(atlas, name);
        if (sprite == nullptr) {
            ADD_FAILURE() << atlas << " has no " << name;
            return {};
        }
        return PixelsOf(*sprite);
    }
    static Wav Sound(const std::string& path) {
        const auto clip = resources.LoadAudioClip(path);
        if (clip == nullptr) {
            ADD_FAILURE() << "no sound " << path;
            return {};
        }
        std::string error;
        std::optional<Wav> wav = ReadWav(clip->Bytes(), error);
        if (!wav) {
            ADD_FAILURE() << path << ": " << error;
            return {};
        }
        return *wav;
    }
    // A unit picture: a figure on a clear background.
    static void ExpectFigure(const Pixels& p, const std::string& name) {
        EXPECT_GT(p.Coverage(), 0.12) << name << " is nearly empty";
        EXPECT_LT(p.Coverage(), 0.8) << name << " fills its box";
        for (const auto& [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}}) {
            EXPECT_EQ(p.Alpha(x, y), 0) << name << " has a corner at " << x << "," << y;
        }
    }

    static inline engine::Resources resources{{MB_BUILD_ASSETS_DIR}};
};

TEST_F(GeneratedLooksTest, TanksTurnTheirWeaponToEachFacingAndKindsLookDifferent) {
    std::vector<Pixels> fronts;
    for (const std::string_view kindName : ConstValue::TankNameArray) {
        const std::string kind(kindName);
        std::vector<Pixels> facings;
        for (const char* facing : {"left", "front", "right", "back"}) {
            facings.push_back(Sprite("TanksAtlas", "unit_" + kind + "_" + facing));
            ExpectFigure(facings.back(), "unit_" + kind + "_" + facing);
        }
        for (std::size_t i = 0; i < facings.size(); ++i) {
            for (std::size_t j = i + 1; j < facings.size(); ++j) {
                EXPECT_GT(facings[i].Difference(facings[j]), 4.0)
                    << kind << " facings " << i << " and " << j;
            }
        }
        fronts.push_back(facings[1]);
    }
    for (std::size_t i = 0; i < fronts.size(); ++i) {
        for (std::size_t j = i + 1; j < fronts.size(); ++j) {
            EXPECT_GT(fronts[i].Difference(fronts[j]), 6.0)
                << ConstValue::TankNameArray[i] << " and " << ConstValue::TankNameArray[j]
                << " look alike";
        }
    }
}

TEST_F(GeneratedLooksTest, MonstersWalkInThreeFramesAndFaceBothWays) {
    const auto atlas = resources.LoadAtlas("Monsters_chapter1");
    ASSERT_NE(atlas, nullptr);
    std::vector<std::string> monsters;
    for (const std::string& name : atlas->SpriteNames()) {
        if (name.ends_with("_front_1") && name != "enemy_Ghost_front_1") {
            monsters.push_back(name.substr(0, name.size() - std::string("_front_1").size()));
        }
    }
    ASSERT_FALSE(monsters.empty());
    for (const std::string& monster : monsters) {
        for (const char* facing : {"front", "back", "left", "right"}) {
            const std::string base = monster + "_" + facing + "_";
            const Pixels f1 = Sprite("Monsters_chapter1", base + "1");
            const Pixels f2 = Sprite("Monsters_chapter1", base + "2");
            const Pixels f3 = Sprite("Monsters_chapter1", base + "3");
            ExpectFigure(f1, base + "1");
            EXPECT_GT(f1.Difference(f2), 1.0) << base << " frames 1 and 2";
            EXPECT_GT(f2.Difference(f3), 1.0) << base << " frames 2 and 3";
            EXPECT_GT(f1.Difference(f3), 1.0) << base << " frames 1 and 3";
        }
        // Left and right are one another's mirror images, and not the same picture.
        const Pixels left = Sprite("Monsters_chapter1", monster + "_left_1");
        const Pixels right = Sprite("Monsters_chapter1", monster + "_right_1");
        EXPECT_GT(left.Difference(right), 2.0) << monster;
        EXPECT_LT(left.Mirrored().Difference(right), 0.5) << monster;
        EXPECT_GT(Sprite("Monsters_chapter1", monster + "_front_1")
                      .Difference(Sprite("Monsters_chapter1", monster + "_back_1")),
                  1.0)
            << monster << " front and back";
    }
}

TEST_F(GeneratedLooksTest, WorldMapPagesMeetWithoutASeam) {
    // The pages stand end to end, the base (page 0) at the bottom, each as wide as the screen
    // whatever its picture's size: the top row of a page and the bottom row of the page above
    // must show the same thing (the road where the road is, ground where ground is).
    std::vector<Pixels> pages;
    for (int page = 0;; ++page) {
        const auto sprite = resources.LoadSprite("Bg/world_" + std::to_string(page));
        if (sprite == nullptr) {
            break;
        }
        pages.push_back(PixelsOf(*sprite));
    }
    ASSERT_GE(pages.size(), 3U);
    constexpr int kUnits = 1080;
    constexpr int kBlur = 8;  // units either side: a few stray pixels of grass are no seam
    // The rows lie a unit or two apart, which moves a road crossing the join at a slant
    // sideways by a few units.
    constexpr int kSlant = 12;
    const auto colour = [](const Pixels& p, int unit, bool top, int channel) {
        const int x = std::clamp(unit * p.width / kUnits, 0, p.width - 1);
        const int y = top ? 0 : p.height - 1;
        return static_cast<double>(
            p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                    static_cast<std::size_t>(x)) *
                       4u +
                   static_cast<std::size_t>(channel)]);
    };
    const auto mean = [&](const Pixels& p, int unit, bool top, int channel) {
        double sum = 0;
        for (int u = unit - kBlur; u <= unit + kBlur; ++u) {
            sum += colour(p, u, top, channel);
        }
        return sum / (2 * kBlur + 1);
    };
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
        double worst = 0;
        int worstAt = 0;
        for (int unit = kBlur; unit < kUnits - kBlur; unit += 4) {
            double difference = 255;
            for (int shift = -kSlant; shift <= kSlant; shift += 4) {
                double d = 0;
                for (int channel = 0; channel < 3; ++channel) {
                    d += std::abs(mean(pages[i], unit, true, channel) -
                                  mean(pages[i + 1], unit + shift, false, channel)) /
                         3;
                }
                difference = std::min(difference, d);
            }
            if (difference > worst) {
                worst = difference;
                worstAt = unit;
            }
        }
        EXPECT_LT(worst, 24.0) << "pages " << i << " and " << i + 1 << " differ by " << worst
                               << " (of 255) at " << worstAt << " units from the left";
    }
}

TEST_F(GeneratedLooksTest, SoundsAreAudibleAndNotClipped) {
    for (const std::string path :
         {"Sound/Effect/BulletFire/cannon", "Sound/Effect/BulletFire/hit_explosion",
          "Sound/Effect/BulletFire/23934 spooky wind blow-full", "Sound/Effect/UI/ButtonClick",
          "Sound/Effect/UI/StageClear", "Sound/Bgm/Phase1"}) {
        const Wav wav = Sound(path);
        ASSERT_FALSE(wav.samples.empty()) << path;
        EXPECT_EQ(wav.channels, 1) << path;
        EXPECT_EQ(wav.sampleRate, 44100) << path;
        float peak = 0;
        for (const float s : wav.samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.3f) << path << " is too quiet";
        EXPECT_LT(peak, 0.99f) << path << " reaches full scale";
        // A one-shot sound starts and ends at rest.
        if (!path.starts_with("Sound/Bgm")) {
            EXPECT_LT(std::abs(wav.samples.front()), 0.01f) << path;
            EXPECT_LT(std::abs(wav.samples.back()), 0.01f) << path;
        }
    }
}

TEST_F(GeneratedLooksTest, MusicLoopsJoinWithoutAJump) {
    for (const char* name : {"Intro", "World", "Phase1", "Phase2", "Phase3"}) {
        const Wav wav = Sound(std::string("Sound/Bgm/") + name);
        ASSERT_GT(wav.samples.size(), static_cast<std::size_t>(wav.sampleRate) * 8)
            << name << " is too short";
        // The step from the last sample back to the first is no bigger than the steps the
        // music takes anyway (a seam would be a step far outside them).
        std::vector<float> steps;
        for (std::size_t i = 1; i < wav.samples.size(); ++i) {
            steps.push_back(std::abs(wav.samples[i] - wav.samples[i - 1]));
        }
        std::sort(steps.begin(), steps.end());
        const float typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), typical) << name;
        // The loop's last tenth of a second leads into its first as the music does elsewhere:
        // the ends carry sound, not a fade to silence.
        const std::size_t tenth = static_cast<std::size_t>(wav.sampleRate) / 10;
        float endLevel = 0;
        float startLevel = 0;
        for (std::size_t i = 0; i < tenth; ++i) {
            endLevel = std::max(endLevel, std::abs(wav.samples[wav.samples.size() - 1 - i]));
            startLevel = std::max(startLevel, std::abs(wav.samples[i]));
        }
        EXPECT_GT(endLevel, 0.02f) << name << " fades out at its end";
        EXPECT_GT(startLevel, 0.02f) << name << " fades in at its start";
    }
}

}  // namespace
}  // namespace assetgen::test
