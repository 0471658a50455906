// AES-CBC through EVP; the cipher context is freed on every path.
#include "engine/platform/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The one place that knows the accepted key sizes: CheckSizes uses the nullptr as its size test,
// and Run uses the result unchecked.
const EVP_CIPHER* CipherFor(std::size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

// Must pass before Run, because EVP takes the key and vector as bare pointers and reads as many
// bytes as the cipher needs; a short span would be read past its end.
bool CheckSizes(const char* operation, std::size_t keySize, std::size_t ivSize,
                std::size_t dataSize) {
    if (CipherFor(keySize) == nullptr) {
        Log::Error(std::string("Aes::") + operation + ": the key has " + std::to_string(keySize) +
                   " bytes; AES takes 16, 24 or 32");
        return false;
    }
    if (ivSize != Aes::kBlockSize) {
        Log::Error(std::string("Aes::") + operation + ": the initialisation vector has " +
                   std::to_string(ivSize) + " bytes; CBC takes 16");
        return false;
    }
    // EVP counts in int, and the output may be up to one block longer than the input. Keeping a
    // block in reserve lets the cast in Run and the sum of both written counts fit an int.
    if (dataSize > static_cast<std::size_t>(INT_MAX) - Aes::kBlockSize) {
        Log::Error(std::string("Aes::") + operation + ": " + std::to_string(dataSize) +
                   " bytes is more than one call takes");
        return false;
    }
    return true;
}

// Serves both directions, as EVP_CipherInit_ex takes the direction as a flag (1 encrypts, 0
// decrypts). Sizes must have been checked by the caller.
std::optional<std::vector<std::uint8_t>> Run(bool encrypt, std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> input) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        Log::Error("Aes: OpenSSL could not make a cipher context");
        return std::nullopt;
    }
    if (EVP_CipherInit_ex(context.get(), CipherFor(key.size()), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1) {
        Log::Error("Aes: OpenSSL refused the cipher set-up");
        return std::nullopt;
    }
    // PKCS #7 padding is EVP's default; said here because the protocol depends on it.
    EVP_CIPHER_CTX_set_padding(context.get(), 1);
    // Room for the worst case, a whole padding block. A 20-byte plaintext gets 36 bytes here: the
    // update writes 16, the final call 16 more, and the resize cuts the vector to 32.
    std::vector<std::uint8_t> output(input.size() + Aes::kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // The final call continues where the update stopped. When encrypting it writes the padded last
    // block; when decrypting it releases the block the update held back, less its padding, so 32
    // bytes of ciphertext can give 16 and then 4.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        return std::nullopt;  // wrong padding: a wrong key or a damaged message
    }
    // Until here the vector has its worst-case length; only the bytes both calls reported belong
    // to the result.
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Aes::EncryptCbc(std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> plaintext) {
    if (!CheckSizes("EncryptCbc", key.size(), iv.size(), plaintext.size())) {
        return std::nullopt;
    }
    return Run(true, key, iv, plaintext);
}

std::optional<std::vector<std::uint8_t>> Aes::DecryptCbc(std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> ciphertext) {
    if (!CheckSizes("DecryptCbc", key.size(), iv.size(), ciphertext.size())) {
        return std::nullopt;
    }
    // Padding makes even an empty plaintext one block long, so no valid ciphertext is empty or has
    // a partial block. For example, 20 bytes leave a remainder of 4 and are turned down before
    // OpenSSL is called.
    if (ciphertext.empty() || ciphertext.size() % kBlockSize != 0) {
        return std::nullopt;
    }
    return Run(false, key, iv, ciphertext);
}

}  // namespace engine
