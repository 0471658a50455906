// The web build leaves AES out together with the server login it serves (no OpenSSL in the
// page, and no request is ever sent): both calls refuse, with one log line.
#include "engine/platform/Aes.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<std::vector<std::uint8_t>> Aes::EncryptCbc(std::span<const std::uint8_t> /*key*/,
                                                         std::span<const std::uint8_t> /*iv*/,
                                                         std::span<const std::uint8_t> /*text*/) {
    Log::Warning("Aes: not part of the web build (it has no server login)");
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Aes::DecryptCbc(std::span<const std::uint8_t> /*key*/,
                                                         std::span<const std::uint8_t> /*iv*/,
                                                         std::span<const std::uint8_t> /*text*/) {
    Log::Warning("Aes: not part of the web build (it has no server login)");
    return std::nullopt;
}

}  // namespace engine
