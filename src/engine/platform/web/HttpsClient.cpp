// The web build has no HTTPS client (no libcurl, no OpenSSL in the page): every request ends at
// once as refused, with a message saying why, so the server login reports itself not configured
// and the game plays on without it, as it does on the desktop without a server.
#include "engine/platform/HttpsClient.h"

#include "engine/core/Log.h"

namespace engine {

// Nothing is ever queued here.
struct HttpsClient::Transfer {};

HttpsClient::HttpsClient() = default;

HttpsClient::~HttpsClient() = default;

HttpsClient& HttpsClient::Instance() {
    static HttpsClient client;
    return client;
}

HttpsCall HttpsClient::Post(HttpsRequest request) {
    (void)request;
    Log::Info("HttpsClient: the web build has no server login; request not sent");
    return HttpsCall(HttpsError::InvalidRequest, "not configured in the web build");
}

std::size_t HttpsClient::RunningCount() const {
    return 0;
}

}  // namespace engine
