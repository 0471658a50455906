// A small HTTPS server on 127.0.0.1 for tests: TLS through the OpenSSL API with a certificate
// the test made, one connection at a time, HTTP/1.1 requests with a Content-Length body.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/TestCertificate.h"

namespace engine::testing {

class TestHttpsServer {
  public:
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Answer {
        int status = 200;
        std::string body;
    };
    /// What to answer; nullopt never answers (the connection stays open until the server ends).
    using Handler = std::function<std::optional<Answer>(const Request&)>;

    /// Listens on an unused port of 127.0.0.1 at once, serving with `certificate`. Throws
    /// std::runtime_error when it cannot.
    TestHttpsServer(const TestCertificate& certificate, Handler handler);
    /// Stops serving and closes every connection.
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    [[nodiscard]] int Port() const { return _port; }
    /// "https://127.0.0.1:<port>" followed by `path`.
    [[nodiscard]] std::string Url(const std::string& path = "") const;
    /// Every request read completely so far, in arrival order.
    [[nodiscard]] std::vector<Request> Requests() const;
    /// Connections whose TLS handshake failed (a client that refused the certificate).
    [[nodiscard]] int FailedHandshakes() const { return _failedHandshakes.load(); }

  private:
    void Serve();
    void HandleConnection(int socket);
    bool ReadRequest(SSL* ssl, Request& request);

    Handler _handler;
    SSL_CTX* _context = nullptr;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _failedHandshakes{0};
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
    std::thread _thread;
};

}  // namespace engine::testing
