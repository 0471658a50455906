// The test HTTPS server's accept loop and its small HTTP/1.1 reader.
#include "engine/platform/TestHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace engine::testing {
namespace {

// Short socket waits so that every blocking step looks at the stop flag often.
constexpr int kWaitMilliseconds = 20;

// Serves HTTPS on a loopback port from one background thread, handling one connection at a time
// and one request per connection. The thread accepts a socket, completes the TLS handshake, reads
// a whole request, records it under the mutex and passes it to the test's handler, whose answer is
// sent back. Waits are kept short so that the loops return to the stop flag, which the destructor
// sets before joining the thread. Handshakes that fail are counted and do not stop the server.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ReasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

TestHttpsServer::TestHttpsServer(const TestCertificate& certificate, Handler handler)
    : _handler(std::move(handler)) {
    // A client that hangs up mid-answer must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    _context = SSL_CTX_new(TLS_server_method());
    if (_context == nullptr) {
        throw std::runtime_error("test server: SSL_CTX_new failed");
    }
    // The BIO reads the caller's string in place without copying it, which is enough because both
    // BIOs are freed within this constructor.
    BIO* cert = BIO_new_mem_buf(certificate.certificatePem.data(),
                                static_cast<int>(certificate.certificatePem.size()));
    BIO* key = BIO_new_mem_buf(certificate.privateKeyPem.data(),
                               static_cast<int>(certificate.privateKeyPem.size()));
    X509* x509 = PEM_read_bio_X509(cert, nullptr, nullptr, nullptr);
    EVP_PKEY* pkey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
    // The chain stops at the first failure, so a null certificate or key is not passed on to the
    // context.
    const bool loaded =
        x509 != nullptr && pkey != nullptr && SSL_CTX_use_certificate(_context, x509) == 1 &&
        SSL_CTX_use_PrivateKey(_context, pkey) == 1 && SSL_CTX_check_private_key(_context) == 1;
    // The context holds its own references by now, so these are released whether or not loading
    // worked; freeing null does nothing.
    X509_free(x509);
    EVP_PKEY_free(pkey);
    BIO_free(cert);
    BIO_free(key);
    if (!loaded) {
        // The destructor does not run when the constructor throws, so each failure path frees what
        // it has acquired so far.
        SSL_CTX_free(_context);
        throw std::runtime_error("test server: the certificate or key did not load");
    }

    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, and getsockname then reads the choice back for
    // Url.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (_listener < 0 ||
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 8) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (_listener >= 0) {
            ::close(_listener);
        }
        SSL_CTX_free(_context);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    _port = ntohs(address.sin_port);
    // Started last, since the thread uses the context and the listening socket at once. The socket
    // is already listening, so a client may connect as soon as the constructor returns.
    _thread = std::thread([this] { Serve(); });
}

TestHttpsServer::~TestHttpsServer() {
    _stop = true;
    // The thread may still be using the listener and the context, so both are released only after
    // it has ended.
    _thread.join();
    ::close(_listener);
    SSL_CTX_free(_context);
}

std::string TestHttpsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<TestHttpsServer::Request> TestHttpsServer::Requests() const {
    // Returns a copy made under the lock, because the server thread may append a request at the
    // same time.
    std::lock_guard lock(_mutex);
    return _requests;
}

void TestHttpsServer::Serve() {
    while (!_stop) {
        pollfd waiting{_listener, POLLIN, 0};
        // A timeout or an error just goes round again, so the stop flag is looked at about every
        // 20 ms while no client comes.
        if (::poll(&waiting, 1, kWaitMilliseconds) <= 0) {
            continue;
        }
        const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        // 20 * 1000 = 20000 microseconds. With this limit a silent client makes the SSL calls
        // return instead of blocking for good.
        timeval timeout{0, kWaitMilliseconds * 1000};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        HandleConnection(connection);
        ::close(connection);
    }
}

void TestHttpsServer::HandleConnection(int socket) {
    SSL* ssl = SSL_new(_context);
    SSL_set_fd(ssl, socket);
    bool accepted = false;
    while (!_stop) {
        const int result = SSL_accept(ssl);
        if (result == 1) {
            accepted = true;
            break;
        }
        const int error = SSL_get_error(ssl, result);
        // WANT_READ and WANT_WRITE mean only that the socket wait ran out, so the handshake is
        // tried again; other errors end it.
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            break;
        }
    }
    // OpenSSL's error queue belongs to the thread, and an entry left over could make SSL_get_error
    // misjudge a later call.
    ERR_clear_error();
    if (!accepted) {
        // A handshake cut short by shutdown is not counted as failed.
        if (!_stop) {
            ++_failedHandshakes;
        }
        SSL_free(ssl);
        return;
    }

    Request request;
    if (ReadRequest(ssl, request)) {
        {
            // Recorded before the handler runs, so a request that gets no answer is still listed.
            // The lock is released before the handler is called.
            std::lock_guard lock(_mutex);
            _requests.push_back(request);
        }
        const std::optional<Answer> answer = _handler(request);
        // No answer means staying silent with the connection open until the server stops, which
        // lets a test reach a client's timeout. Later connections wait meanwhile, as there is one
        // thread.
        if (!answer) {
            while (!_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMilliseconds));
            }
        } else {
            const std::string text = "HTTP/1.1 " + std::to_string(answer->status) + " " +
                                     ReasonOf(answer->status) +
                                     "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                     std::to_string(answer->body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + answer->body;
            std::size_t sent = 0;
            while (sent < text.size() && !_stop) {
                // After a timeout, sent is unchanged, so the retry passes the same data and
                // length, as OpenSSL requires.
                const int written =
                    SSL_write(ssl, text.data() + sent, static_cast<int>(text.size() - sent));
                if (written > 0) {
                    sent += static_cast<std::size_t>(written);
                    continue;
                }
                const int error = SSL_get_error(ssl, written);
                if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                    break;
                }
            }
            SSL_shutdown(ssl);
        }
    }
    ERR_clear_error();
    SSL_free(ssl);
}

bool TestHttpsServer::ReadRequest(SSL* ssl, Request& request) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    char buffer[4096];
    while (!_stop) {
        // The header is parsed once, when its closing blank line has arrived; later rounds only
        // wait for the rest of the body.
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::size_t lineStart = data.find("\r\n") + 2;
                const std::string requestLine = data.substr(0, lineStart - 2);
                const std::size_t space = requestLine.find(' ');
                request.method = requestLine.substr(0, space);
                // The target lies between the first and the last space: in "GET /a HTTP/1.1" these
                // are at 3 and 6, so 2 characters from position 4 give "/a".
                request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
                // The last header line ends at headerEnd, so the next start is headerEnd + 2 and
                // the loop stops; without headers it does not run at all.
                while (lineStart < headerEnd + 2) {
                    const std::size_t lineEnd = data.find("\r\n", lineStart);
                    const std::string line = data.substr(lineStart, lineEnd - lineStart);
                    const std::size_t colon = line.find(':');
                    if (colon != std::string::npos) {
                        std::string value = line.substr(colon + 1);
                        value.erase(0, value.find_first_not_of(' '));
                        // Header names ignore case in HTTP, so they are stored in lower case for
                        // lookup. If a name repeats, the last value stays.
                        request.headers[Lower(line.substr(0, colon))] = value;
                    }
                    lineStart = lineEnd + 2;
                }
                if (const auto found = request.headers.find("content-length");
                    found != request.headers.end()) {
                    contentLength = std::stoul(found->second);
                }
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 30 and a 5-byte body, 39 bytes
        // are needed; without a Content-Length the body counts as empty.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
            request.body = data.substr(headerEnd + 4, contentLength);
            return true;
        }
        const int read = SSL_read(ssl, buffer, sizeof buffer);
        if (read > 0) {
            data.append(buffer, static_cast<std::size_t>(read));
            continue;
        }
        const int error = SSL_get_error(ssl, read);
        // A timeout leads back to the stop check. Anything else, such as the client closing early,
        // gives up, and the partial request is not recorded.
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            return false;
        }
    }
    return false;
}

}  // namespace engine::testing
