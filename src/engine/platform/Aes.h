// AES in CBC mode with PKCS #7 padding, over OpenSSL's EVP interface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The key's length picks the cipher: 16 bytes AES-128, 24 bytes AES-192, 32 bytes AES-256. The
// initialisation vector is always 16 bytes. Nothing here logs key, vector or data.
class Aes {
  public:
    static constexpr std::size_t kBlockSize = 16;

    /// The ciphertext of `plaintext` (always a whole number of blocks, one more when the
    /// plaintext already is). Nullopt (one log line) for a key or vector of the wrong size.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> EncryptCbc(
        std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
        std::span<const std::uint8_t> plaintext);
    /// The plaintext of `ciphertext`. Nullopt for a key or vector of the wrong size (logged),
    /// and, without a log line, for a ciphertext that is empty, not whole blocks, or whose
    /// padding is wrong (how a wrong key or a damaged message shows; callers name it).
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> DecryptCbc(
        std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
        std::span<const std::uint8_t> ciphertext);
};

}  // namespace engine
