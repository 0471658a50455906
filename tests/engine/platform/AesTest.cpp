// AES-CBC with PKCS #7 against the openssl command line, and the ways decryption must fail.
#include "engine/platform/Aes.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/OpenSslCli.h"

namespace engine {
namespace {

using testing::Hex;
using testing::OpenSslEncryptToBase64;

// Compares AES-CBC encryption with the openssl command line, decrypts the result again, and checks
// which inputs are refused. The keys and the vector are fixed runs of consecutive bytes shared by
// the tests, so runs repeat exactly. Bytes lends a view of a string's memory without copying, so
// the string must outlive the call that reads it. A refusal comes back as an empty result, and
// wrong key or vector sizes also leave a log line.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

template <std::size_t N>
std::array<std::uint8_t, N> Sequence(std::uint8_t first) {
    std::array<std::uint8_t, N> bytes{};
    // Each byte is one more than the last, so Sequence<16>(0x10) runs from 0x10 to 0x1f and a
    // swapped or shifted byte changes the result.
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

const auto kKey128 = Sequence<16>(0x10);
const auto kKey256 = Sequence<32>(0x40);
const auto kIv = Sequence<16>(0xa0);

TEST(AesTest, MatchesTheOpenSslCommandLine) {
    struct Case {
        std::span<const std::uint8_t> key;
        const char* cipher;
    };
    // EncryptCbc is given no cipher name, so the key length has to select it: 16 bytes for AES-128
    // and 32 for AES-256. The name is for the command line.
    const Case ciphers[] = {{kKey128, "aes-128-cbc"}, {kKey256, "aes-256-cbc"}};
    // Lengths around the block size: padding adds 1..16 bytes, a whole block when none is due.
    const std::string texts[] = {"",
                                 "a",
                                 std::string(15, 'x'),
                                 std::string(16, 'y'),
                                 std::string(17, 'z'),
                                 "{\"user_key\":\"\xed\x95\x9c\"}"};
    for (const Case& c : ciphers) {
        for (const std::string& text : texts) {
            const auto expected = OpenSslEncryptToBase64(c.cipher, Hex(c.key), Hex(kIv), text);
            // A machine on which the tool does not run fails here instead of passing without a
            // comparison.
            ASSERT_TRUE(expected) << "the openssl command line did not run";
            const auto cipher = Aes::EncryptCbc(c.key, kIv, Bytes(text));
            ASSERT_TRUE(cipher);
            // The division rounds down before one block is added: 0 and 15 bytes give 16, while 16
            // and 17 give 32.
            EXPECT_EQ(cipher->size(), (text.size() / 16 + 1) * 16);
            EXPECT_EQ(Base64::Encode(*cipher), *expected) << c.cipher << " of " << text.size();
            const auto plain = Aes::DecryptCbc(c.key, kIv, *cipher);
            ASSERT_TRUE(plain);
            EXPECT_EQ(std::string(plain->begin(), plain->end()), text);
        }
    }
}

TEST(AesTest, DecryptionRefusesWhatDoesNotDecrypt) {
    const std::string text = "a message of a few blocks, long enough to matter";
    const auto cipher = Aes::EncryptCbc(kKey128, kIv, Bytes(text));
    ASSERT_TRUE(cipher);

    auto wrongKey = kKey128;
    // CBC carries no check value of its own, so a wrong key is noticed through padding that comes
    // out malformed. Random bytes can form valid padding about once in 256 tries, which is why
    // this case relies on fixed inputs.
    wrongKey[0] ^= 0x01;
    EXPECT_FALSE(Aes::DecryptCbc(wrongKey, kIv, *cipher)) << "wrong key";

    std::vector<std::uint8_t> cut(cipher->begin(), cipher->end() - 1);
    EXPECT_FALSE(Aes::DecryptCbc(kKey128, kIv, cut)) << "not whole blocks";
    EXPECT_FALSE(Aes::DecryptCbc(kKey128, kIv, {})) << "empty";

    std::vector<std::uint8_t> damaged = *cipher;
    // The text is exactly 48 bytes, so the fourth block is padding alone. Changing one cipher byte
    // scrambles the whole plain block it belongs to.
    damaged.back() ^= 0x5a;  // the last block carries the padding
    EXPECT_FALSE(Aes::DecryptCbc(kKey128, kIv, damaged)) << "damaged padding";
}

TEST(AesTest, WrongKeyOrVectorSizesAreRefusedWithALine) {
    const std::array<std::uint8_t, 15> shortKey{};
    const std::array<std::uint8_t, 8> shortIv{};
    const std::string text = "x";
    ScopedLogCapture log;
    EXPECT_FALSE(Aes::EncryptCbc(shortKey, kIv, Bytes(text)));
    EXPECT_FALSE(Aes::EncryptCbc(kKey128, shortIv, Bytes(text)));
    // The data is one whole block, so the key size is the only reason to refuse. The temporary
    // string lives until the end of the full expression, long enough for the view.
    EXPECT_FALSE(Aes::DecryptCbc(shortKey, kIv, Bytes(std::string(16, 'c'))));
    EXPECT_TRUE(log.Contains("15 bytes")) << log.Text();
    EXPECT_TRUE(log.Contains("initialisation vector has 8 bytes")) << log.Text();
}

}  // namespace
}  // namespace engine
