// What one HTTPS POST sends and how long it may take.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct HttpsRequest {
    /// Absolute "https://" address; any other scheme is refused before anything is sent.
    std::string url;
    std::string contentType = "application/json";
    std::string body;
    /// A PEM file of certificate authorities trusted besides the system's store (a private
    /// server's own authority); empty for the system's store only.
    std::filesystem::path extraCaFile;
    /// Limit for reaching the server, TLS handshake included, in milliseconds.
    int connectTimeoutMs = 10'000;
    /// Limit for the whole exchange, in milliseconds.
    int totalTimeoutMs = 20'000;
    /// Answers longer than this are cut off and reported as too large.
    std::size_t maxResponseBytes = 1u << 20;
};

}  // namespace engine
