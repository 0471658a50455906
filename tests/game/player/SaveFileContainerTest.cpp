// The save-file container: exact bytes for a fixed text and fillers, the scrambling key, and the
// inputs that must read as damaged.
#include "game/player/SaveFileContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// "Tank" is 54 00 61 00 6E 00 6B 00 in UTF-16LE; its bytes sum to 398, so the key is "398" =
// 33 00 39 00 38 00, which wraps after the third character.
const Bytes kTankFile = {
    0x8E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // checksum 398
    0x40, 0xE2, 0x01, 0x00,                          // filler 123456
    0x7F, 0x96, 0x98, 0x00,                          // filler 9999999
    0x67, 0x00, 0x58, 0x00, 0x56, 0x00, 0x58, 0x00,  // 54^33 61^39 6E^38 6B^33
};

TEST(SaveFileContainerTest, FixedTextAndFillersGiveExactlyTheseBytes) {
    // Passing both fillers makes the output repeatable; without them Encode draws random ones and
    // the bytes could not be compared.
    EXPECT_EQ(SaveFileContainer::Encode("Tank", 123456, 9999999), kTankFile);
    EXPECT_EQ(SaveFileContainer::Decode(kTankFile), "Tank");
}

TEST(SaveFileContainerTest, TheKeyIsTheChecksumsDecimalTextInUtf16) {
    Bytes zeros(8, 0);
    // XOR with zero leaves the key itself in the buffer. For 452 that is "4", "5", "2", and the
    // fourth character wraps round to "4".
    SaveFileContainer::Scramble(zeros, 452);
    EXPECT_EQ(zeros, (Bytes{0x34, 0x00, 0x35, 0x00, 0x32, 0x00, 0x34, 0x00}));
    Bytes one(4, 0);
    // A checksum of 0 still has a one-character key, the digit "0", so the payload is scrambled
    // even then.
    SaveFileContainer::Scramble(one, 0);
    EXPECT_EQ(one, (Bytes{0x30, 0x00, 0x30, 0x00}));
}

TEST(SaveFileContainerTest, FillersAreNotRead) {
    Bytes file = kTankFile;
    // Bytes 8 to 15 are the two fillers. They are outside the checksum, so changing them must not
    // count as damage.
    for (std::size_t i = 8; i < 16; ++i) {
        file[i] = static_cast<std::uint8_t>(0xA5 ^ i);
    }
    EXPECT_EQ(SaveFileContainer::Decode(file), "Tank");
}

TEST(SaveFileContainerTest, FlippingAnyPayloadBitMakesTheFileDamaged) {
    // The header is left out because its fillers may change freely. Flipping one payload bit
    // changes one unscrambled byte by a power of two, at most 128, so the sum always moves and the
    // mismatch is certain.
    for (std::size_t i = SaveFileContainer::kHeaderSize; i < kTankFile.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes file = kTankFile;
            file[i] ^= static_cast<std::uint8_t>(1 << bit);
            std::string why;
            EXPECT_EQ(SaveFileContainer::Decode(file, &why), std::nullopt)
                << "byte " << i << " bit " << bit;
            EXPECT_EQ(why, "its checksum does not match");
        }
    }
}

struct BadFile {
    const char* name;
    Bytes bytes;
    const char* reason;
};

class SaveFileContainerBadTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(SaveFileContainerBadTest, IsRefusedWithItsReason) {
    std::string why;
    EXPECT_EQ(SaveFileContainer::Decode(GetParam().bytes, &why), std::nullopt);
    EXPECT_EQ(why, GetParam().reason);
}

// Builds a file by hand, with a little-endian checksum, zero fillers and the payload as given,
// unscrambled. The shift is done on the unsigned value, so a negative checksum such as -398 is
// laid out byte by byte in two's complement.
Bytes WithChecksum(std::int64_t checksum, Bytes payload) {
    Bytes file;
    for (int i = 0; i < 8; ++i) {
        file.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(checksum) >> (8 * i)));
    }
    file.resize(16, 0);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// The reasons also pin the order of the checks. In OddPayload the key is "48", so the three zero
// bytes unscramble to 34 00 38, whose sum is 108 and not 48; the odd length must be reported
// before the checksum is compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileContainerBadTest,
    ::testing::Values(
        BadFile{"Empty", {}, "it is shorter than its 16-byte header"},
        BadFile{"FifteenBytes", Bytes(15, 0), "it is shorter than its 16-byte header"},
        BadFile{"HeaderWithWrongChecksum", WithChecksum(1, {}), "its checksum does not match"},
        BadFile{"NegativeChecksum", WithChecksum(-398, {0x67, 0x00}), "its checksum is negative"},
        BadFile{"OddPayload", WithChecksum(0x30, {0x00, 0x00, 0x00}),
                "its text has an odd number of bytes"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SaveFileContainerTest, ASixteenByteFileWithChecksumZeroHoldsTheEmptyText) {
    // A header with no payload is the shortest valid file, one byte longer than the longest
    // refused as too short. Decode must answer with a text here and not with nullopt.
    const Bytes file(16, 0);
    EXPECT_EQ(SaveFileContainer::Decode(file), std::string());
    EXPECT_EQ(SaveFileContainer::Encode("", 0, 0), file);
}

TEST(SaveFileContainerTest, TextBeyondAsciiRoundTrips) {
    // A Korean word, an accented letter and a character outside the basic plane (a surrogate
    // pair in UTF-16).
    const std::string text = "\xED\x83\xB1\xED\x81\xAC caf\xC3\xA9 \xF0\x9F\x9A\x80";
    EXPECT_EQ(SaveFileContainer::Decode(SaveFileContainer::Encode(text)), text);
}

TEST(SaveFileContainerTest, RandomFillersStayInTheirRange) {
    for (int i = 0; i < 200; ++i) {
        const Bytes file = SaveFileContainer::Encode("x");
        // The fillers start at offsets 8 and 12 and are put together from little-endian bytes.
        for (std::size_t at : {std::size_t{8}, std::size_t{12}}) {
            const std::int32_t filler = static_cast<std::int32_t>(
                file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
            EXPECT_GE(filler, SaveFileContainer::kFillerMin);
            // The upper bound is exclusive, unlike the lower one.
            EXPECT_LT(filler, SaveFileContainer::kFillerMax);
        }
    }
}

}  // namespace
