// How one HTTPS POST ended: the status and body of the answer, or why there is none.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class HttpsError {
    None,            // the server answered (see status)
    InvalidRequest,  // refused before sending: not an https address, bad time-outs, no CA file
    Cancelled,       // the caller gave up (its task was stopped) or the client shut down
    Connect,         // the server could not be reached
    Certificate,     // the server's certificate or host name was not trusted
    Timeout,         // a connect or total time-out passed
    TooLarge,        // the answer was longer than the request allows
    Network,         // any other transfer failure
};

/// A short English name for messages ("timed out").
[[nodiscard]] std::string_view HttpsErrorName(HttpsError error);

struct HttpsResponse {
    HttpsError error = HttpsError::None;
    /// The HTTP status when the server answered, else 0.
    long status = 0;
    std::string body;
    /// The transfer library's description of a failure; names no secret (never the body).
    std::string message;

    /// True when the server answered with a 2xx status.
    [[nodiscard]] bool Ok() const {
        return error == HttpsError::None && status >= 200 && status < 300;
    }
};

}  // namespace engine
