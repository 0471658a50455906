// Images: native size from the sprite and the visible part of filled images.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Checks the size an image takes from its sprite and the polygon that its fill settings leave
// visible. The fixture makes one filled image; the tests set values on it and read the results
// back directly, with no frame in between. Polygons lie in a unit square with (0, 0) at the bottom
// left and (1, 1) at the top right, whatever size the image has.
class ImageTest : public UiTest {
  protected:
    void SetUp() override {
        image = MakeRect("Gauge", nullptr, {100, 100})->GetObject().AddComponent<Image>();
        image->SetImageType(ImageType::Filled);
    }

    Image* image = nullptr;
};

// Compares point by point, so the starting point and the direction round the polygon count as well
// as the shape. The sizes are compared first, which keeps the index inside both lists.
MATCHER_P(PolygonNear, expected, "") {
    if (arg.size() != expected.size()) {
        *result_listener << "has " << arg.size() << " points";
        return false;
    }
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (std::abs(arg[i].x - expected[i].x) > 1e-4f ||
            std::abs(arg[i].y - expected[i].y) > 1e-4f) {
            *result_listener << "point " << i << " is (" << arg[i].x << ", " << arg[i].y << ")";
            return false;
        }
    }
    return true;
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSize) {
    auto texture =
        std::make_shared<Texture>(std::vector<std::uint8_t>(64 * 32 * 4), 64, 32, "atlas.png");
    // The sprite is a 48 x 30 part of a 64 x 32 texture, so a size taken from the whole texture
    // would fail.
    image->SetSprite(std::make_shared<Sprite>("tank", texture, PixelRect{8, 0, 48, 30}));
    image->SetNativeSize();
    EXPECT_EQ(image->Rect()->Size(), (Vec2{48, 30}));

    image->SetSprite(nullptr);
    image->SetNativeSize();  // without a sprite nothing changes
    EXPECT_EQ(image->Rect()->Size(), (Vec2{48, 30}));
}

// Radial amounts are shares of the angle: 0.125 of a full turn is 45 degrees, which from the
// bottom middle ends exactly in the corner (1, 0) and needs no further point. The whole turn lists
// (0.5, 1) twice, as start and end of the sweep, and an amount of 0 gives no points at all.
TEST_F(ImageTest, FillPolygonsCoverTheFilledPart) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Vec2> polygon;
    };
    const std::vector<Case> cases = {
        {"bar from the left",
         FillMethod::Horizontal,
         0,
         true,
         0.25f,
         {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
        {"bar from the right",
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
        {"bar from the top",
         FillMethod::Vertical,
         1,
         true,
         0.5f,
         {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}}},
        {"a quarter clockwise from the top",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {"an eighth counter-clockwise from the bottom",
         FillMethod::Radial360,
         0,
         false,
         0.125f,
         {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}}},
        {"the whole turn",
         FillMethod::Radial360,
         2,
         true,
         1.0f,
         {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {"half of a corner sweep", FillMethod::Radial90, 0, true, 0.5f, {{0, 0}, {0, 1}, {1, 1}}},
        {"half a half-disc from the bottom edge",
         FillMethod::Radial180,
         0,
         true,
         0.5f,
         {{0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {"nothing", FillMethod::Radial360, 0, true, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        EXPECT_THAT(image->FillPolygon(), PolygonNear(c.polygon));
    }
    // The last case left the amount at 0, yet a simple image ignores it and shows the full square.
    image->SetImageType(ImageType::Simple);
    EXPECT_THAT(image->FillPolygon(),
                PolygonNear(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST_F(ImageTest, FillValuesOutOfRangeAreClampedOrRefused) {
    image->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    ScopedLogCapture log;
    image->SetFillAmount(0.5f);
    image->SetFillAmount(NAN);  // a timer divided by zero
    // Comparisons with NaN are false, so a plain clamp could let it through. It is refused instead
    // and the value set before stays.
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    image->SetFillMethod(FillMethod::Horizontal);
    // A bar starts from origin 0 or 1, so 3 is refused and the origin reads back as 0.
    image->SetFillOrigin(3);
    EXPECT_EQ(image->GetFillOrigin(), 0);
    EXPECT_TRUE(log.Contains("Gauge"));
}

}  // namespace
}  // namespace engine::test
