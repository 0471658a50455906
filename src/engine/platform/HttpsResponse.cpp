// Names of the ways an HTTPS request can end.
#include "engine/platform/HttpsResponse.h"

namespace engine {

// Turns each way a request can end into a fixed phrase; the views point at string literals, so a
// caller may keep one without copying it.
std::string_view HttpsErrorName(HttpsError error) {
    switch (error) {
        case HttpsError::None:
            return "answered";
        case HttpsError::InvalidRequest:
            return "refused before sending";
        case HttpsError::Cancelled:
            return "cancelled";
        case HttpsError::Connect:
            return "could not connect";
        case HttpsError::Certificate:
            return "server certificate not trusted";
        case HttpsError::Timeout:
            return "timed out";
        case HttpsError::TooLarge:
            return "answer too large";
        case HttpsError::Network:
            return "network failure";
    }
    // The switch has no default, so a value outside the enumerators, such as a cast integer, ends
    // up here.
    return "unknown failure";
}

}  // namespace engine
