// Base64: the standard vectors, every byte value, white space and the malformed texts refused.
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

#include <numeric>

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, StandardVectorsBothWays) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded) << plain;
        const auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, Bytes(plain)) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> bytes(256 * 3 + 1);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string text = Base64::Encode(bytes);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), bytes);
}

TEST(Base64Test, WhiteSpaceIsIgnored) {
    EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy\n"), Bytes("foobar"));
    EXPECT_EQ(Base64::Decode("Zm9vYg==\n"), Bytes("foob"));
}

TEST(Base64Test, MalformedTextIsRefused) {
    for (const std::string_view text : std::initializer_list<std::string_view>{
             "Zg=",                             // not whole groups
             "Zm9vY",                           // not whole groups
             "Zg==Zg==",                        // padding before the end
             "Z===",                            // too much padding
             "=Zg=",                            // padding first
             "Zm9v!A==",                        // outside the alphabet
             "Zm9v-_==",                        // the URL alphabet is not this one
             std::string_view("Zm9vY\0Fy", 8),  // a NUL inside
         }) {
        EXPECT_FALSE(Base64::Decode(text)) << text;
    }
}

}  // namespace
}  // namespace engine
