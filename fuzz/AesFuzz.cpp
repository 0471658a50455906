// Fuzzes AES-CBC decryption of outside ciphertext: any bytes decrypt or are refused, and what
// decrypts encrypts back to the same ciphertext under the same key and vector.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/Aes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    static constexpr std::array<std::uint8_t, 16> kKey = {'f', 'u', 'z', 'z', '-', 'k', 'e', 'y',
                                                          '-', '0', '1', '2', '3', '4', '5', '6'};
    const std::span<const std::uint8_t> ciphertext(data, size);
    const auto plaintext = engine::Aes::DecryptCbc(kKey, kKey, ciphertext);
    if (plaintext) {
        const auto again = engine::Aes::EncryptCbc(kKey, kKey, *plaintext);
        if (!again ||
            !std::equal(again->begin(), again->end(), ciphertext.begin(), ciphertext.end())) {
            __builtin_trap();
        }
    }
    return 0;
}
