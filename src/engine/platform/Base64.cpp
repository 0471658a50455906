// Base64 through OpenSSL's EVP block coder, with the strict checks EVP_DecodeBlock leaves out.
#include "engine/platform/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace engine {
namespace {

// EVP takes int lengths; large inputs go through in chunks that keep the groups whole.
constexpr std::size_t kEncodeChunk = 3 * (1u << 20);
// A full chunk of 4 MiB of text decodes to 3 MiB of bytes. As every chunk but the last is full,
// '=' can only occur in the last one and the decoded parts can simply be joined.
constexpr std::size_t kDecodeChunk = 4 * (1u << 20);

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// '=' is left out on purpose: Decode checks everything before the counted padding with this, which
// is how a misplaced '=' is refused.
bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += kEncodeChunk) {
        const std::size_t count = std::min(kEncodeChunk, bytes.size() - at);
        // The extra character is for the terminating zero EVP_EncodeBlock writes; it is not in the
        // returned count, so it is not appended.
        std::string part((count + 2) / 3 * 4 + 1, '\0');
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()),
                                            bytes.data() + at, static_cast<int>(count));
        text.append(part.data(), static_cast<std::size_t>(written));
    }
    return text;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsWhiteSpace(c)) {
            clean.push_back(c);
        }
    }
    // Counted after white space is gone, so "QUI=" with a line break still passes. It also
    // guarantees at least four characters when the text is not empty, which the look at the second
    // last one below relies on.
    if (clean.size() % 4 != 0) {
        return std::nullopt;
    }
    // How many bytes to cut at the end: "QQ==" decodes to three bytes, and a padding of 2 leaves
    // the single byte 'A'.
    std::size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') {
        padding = clean[clean.size() - 2] == '=' ? 2 : 1;
    }
    // Runs before decoding because EVP_DecodeBlock alone is more lenient, for instance about white
    // space at the ends and the place of '='.
    for (std::size_t i = 0; i < clean.size() - padding; ++i) {
        if (!IsAlphabet(clean[i])) {
            return std::nullopt;
        }
    }

    std::vector<std::uint8_t> bytes;
    bytes.reserve(clean.size() / 4 * 3);
    for (std::size_t at = 0; at < clean.size(); at += kDecodeChunk) {
        const std::size_t count = std::min(kDecodeChunk, clean.size() - at);
        std::vector<std::uint8_t> part(count / 4 * 3);
        const int written =
            EVP_DecodeBlock(part.data(), reinterpret_cast<const unsigned char*>(clean.data() + at),
                            static_cast<int>(count));
        if (written < 0) {
            return std::nullopt;
        }
        // The padding's zero bytes are still included here; they are cut once, after the last
        // chunk.
        bytes.insert(bytes.end(), part.begin(), part.begin() + written);
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace engine
