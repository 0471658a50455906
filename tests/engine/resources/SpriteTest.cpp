// Preconditions of the sprite, texture and atlas constructors that tools and tests call
// directly.
#include "engine/resources/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/resources/Texture.h"

namespace engine {
namespace {

// Builds Texture, Sprite and SpriteAtlas directly from input that breaks their preconditions, and
// checks both the object that results and the single log line it causes. These faults are logged,
// not thrown, so each test opens a ScopedLogCapture before the constructor it examines.
// BlankTexture supplies zeroed pixels of the right size, four bytes each, which leaves only the
// rectangle or the name at fault.
std::shared_ptr<const Texture> BlankTexture(int width, int height) {
    return std::make_shared<const Texture>(
        std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4)), width, height,
        "blank.png");
}

TEST(TextureTest, PixelsOfTheWrongSizeLeaveAnEmptyTexture) {
    ScopedLogCapture log;
    // 2 by 2 pixels of four bytes need 16 bytes, so 15 is one short.
    const Texture texture(std::vector<std::uint8_t>(15), 2, 2, "odd.png");
    EXPECT_EQ(texture.Width(), 0);
    EXPECT_EQ(texture.Height(), 0);
    EXPECT_TRUE(texture.Pixels().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("odd.png"), std::string::npos);
}

TEST(SpriteTest, RectangleOutsideTheTextureIsClipped) {
    ScopedLogCapture log;
    // The rectangle spans x 6 to 10 and y 2 to 6; on an 8 by 4 texture that leaves 2 by 2.
    const Sprite sprite("edge", BlankTexture(8, 4), {6, 2, 4, 4});
    EXPECT_EQ(sprite.Rect().x, 6);
    EXPECT_EQ(sprite.Rect().y, 2);
    EXPECT_EQ(sprite.Width(), 2);
    EXPECT_EQ(sprite.Height(), 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("\"edge\""), std::string::npos);
}

TEST(SpriteTest, WithoutATextureTheSpriteIsEmpty) {
    ScopedLogCapture log;
    const Sprite sprite("lost", nullptr, {0, 0, 4, 4});
    EXPECT_EQ(sprite.Width(), 0);
    EXPECT_EQ(sprite.Height(), 0);
    // Asking for the coordinates must work without a texture too, and give zero.
    const TextureUv uv = sprite.Uv();
    EXPECT_EQ(uv.u1, 0.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SpriteAtlasTest, RepeatedNameKeepsTheFirstSprite) {
    const auto texture = BlankTexture(4, 4);
    const auto first = std::make_shared<const Sprite>("a", texture, PixelRect{0, 0, 1, 1});
    const auto second = std::make_shared<const Sprite>("a", texture, PixelRect{1, 1, 2, 2});
    ScopedLogCapture log;
    const SpriteAtlas atlas("Mixed", "Mixed.json", texture, {first, second});
    // Compares pointers, since the two sprites share a name and could not be told apart by it.
    EXPECT_EQ(atlas.GetSprite("a"), first);
    EXPECT_EQ(atlas.SpriteCount(), 1u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("\"a\""), std::string::npos);
}

}  // namespace
}  // namespace engine
