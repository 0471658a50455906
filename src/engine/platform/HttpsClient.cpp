// libcurl transfers for HttpsClient: request checks on the main thread, the multi loop on the
// worker, results published through each call's shared state.
#include "engine/platform/HttpsClient.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/CurlLibrary.h"

namespace engine {

namespace {

// The loaded libcurl; only called once a request has found it loaded (every transfer has).
const CurlLibrary& Curl() {
    // Load wants a place for its error text, which has no use here because Post has already
    // refused the request if loading failed.
    std::string ignored;
    return *CurlLibrary::Load(ignored);
}

}  // namespace

// One request with the buffers libcurl points into. It is held by unique_ptr and so keeps its
// address while it moves from Post to the queue and on to the worker's list. Only `state` is
// shared with the caller and may outlive it.
struct HttpsClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<HttpsCallState> state;
    std::string body;
    std::string extraCaPem;
    std::string answer;
    std::size_t maxAnswer = 0;
    bool tooLarge = false;
    // Zero-filled so that an empty first character means libcurl wrote no text, which Complete
    // relies on.
    std::array<char, CURL_ERROR_SIZE> error{};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle goes before the header list it refers to. A handle added to the multi handle
    // must have been removed from it by then.
    ~Transfer() {
        if (easy != nullptr) {
            Curl().easy_cleanup(easy);
        }
        if (headers != nullptr) {
            Curl().slist_free_all(headers);
        }
    }
};

namespace {

// How often the worker looks at cancellations while transfers wait on the network.
constexpr int kPollMilliseconds = 50;

// AddExtraAuthorities casts the TLS context to SSL_CTX, which holds only for an OpenSSL build, so
// Post asks this first.
bool CurlUsesOpenSsl() {
    const curl_version_info_data* info = Curl().version_info(CURLVERSION_NOW);
    return info != nullptr && info->ssl_version != nullptr &&
           std::string_view(info->ssl_version).starts_with("OpenSSL");
}

bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

bool HasControlOrSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte would be negative and count as a control character;
        // as unsigned it is above 0x7f and passes.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// A line break in the content type would end the header early and start another one in the
// request.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Counts the PEM certificates in `pem`; 0 when it holds none that parse.
int CountCertificates(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (bio == nullptr) {
        return 0;
    }
    int count = 0;
    // Reading stops at the first block that does not parse, so two good certificates followed by a
    // broken one count as 2.
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_free(certificate);
        ++count;
    }
    BIO_free(bio);
    ERR_clear_error();  // the read that ends the loop leaves an "no start line" error behind
    return count;
}

// Called by libcurl for each piece of the answer, on the worker's thread.
size_t WriteAnswer(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpsClient::Transfer*>(user);
    const size_t bytes = size * count;
    // The limit itself is allowed: with maxAnswer 100 and 90 bytes held, a piece of 10 is kept and
    // one of 11 ends the transfer.
    if (transfer->answer.size() + bytes > transfer->maxAnswer) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->answer.append(data, bytes);
    return bytes;
}

// Runs while libcurl sets up TLS for the transfer. The extra certificates join the store already
// in the context, so the authorities loaded there stay valid.
CURLcode AddExtraAuthorities(CURL*, void* sslContext, void* user) {
    auto* transfer = static_cast<HttpsClient::Transfer*>(user);
    X509_STORE* store = Curl().ssl_ctx_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    BIO* bio =
        BIO_new_mem_buf(transfer->extraCaPem.data(), static_cast<int>(transfer->extraCaPem.size()));
    // The store belongs to the context and is not freed here; BIO_free accepts null.
    if (store == nullptr || bio == nullptr) {
        BIO_free(bio);
        return CURLE_SSL_CERTPROBLEM;
    }
    int added = 0;
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        // A certificate already in the store (the system's own) is not an error.
        X509_STORE_add_cert(store, certificate);
        // The store takes its own reference, so the one from reading is released either way.
        X509_free(certificate);
        ++added;
    }
    BIO_free(bio);
    ERR_clear_error();
    // With nothing added the connection fails, and ErrorOf reports it as a certificate error.
    return added > 0 ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

HttpsError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpsError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpsError::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpsError::Connect;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return HttpsError::Certificate;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpsError::Cancelled;
        default:
            return HttpsError::Network;
    }
}

// The last step of a transfer's life. The release store on `done` must come after all writes to
// the response, because the main thread may read it from then on. The answer is handed over only
// on success, so a failed call has no partial body.
void Publish(HttpsClient::Transfer& transfer, HttpsError error, long status, std::string message) {
    HttpsResponse& response = transfer.state->response;
    response.error = error;
    response.status = status;
    response.message = std::move(message);
    if (error == HttpsError::None) {
        response.body = std::move(transfer.answer);
    }
    transfer.state->done.store(true, std::memory_order_release);
}

void Complete(HttpsClient::Transfer& transfer, CURLcode code) {
    long status = 0;
    Curl().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // Checked before the code, since stopping in WriteAnswer reaches libcurl as a write error,
    // which ErrorOf would call Network.
    if (transfer.tooLarge) {
        Publish(transfer, HttpsError::TooLarge, status,
                "the answer is longer than " + std::to_string(transfer.maxAnswer) + " bytes");
        return;
    }
    std::string message;
    if (code != CURLE_OK) {
        message = transfer.error[0] != '\0' ? std::string(transfer.error.data())
                                            : std::string(Curl().easy_strerror(code));
    }
    // An HTTP error status is still a finished transfer: a 500 answer arrives as HttpsError::None
    // with status 500 and its body. Failures report status 0.
    Publish(transfer, ErrorOf(code), code == CURLE_OK ? status : 0, std::move(message));
}

// The caller gets a call that is already done, so a refusal is handled along the same path as any
// other failure.
HttpsCall Refuse(std::string reason) {
    Log::Warning("HttpsClient: request refused: " + reason);
    return HttpsCall(HttpsError::InvalidRequest, std::move(reason));
}

}  // namespace

HttpsClient::HttpsClient() = default;

HttpsClient::~HttpsClient() {
    {
        // Set under the lock so that the worker cannot miss it between testing its wait condition
        // and falling asleep. The lock is released before the join, because the worker needs it to
        // see the flag.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) {
        _worker.join();
    }
}

HttpsClient& HttpsClient::Instance() {
    static HttpsClient client;
    return client;
}

// Checks the request, builds the whole transfer on the calling thread, then hands it to the
// worker. Until it is queued, a refusal simply destroys the transfer with all it owns.
HttpsCall HttpsClient::Post(HttpsRequest request) {
    if (!StartsWithHttps(request.url) || HasControlOrSpace(request.url)) {
        return Refuse("the address is not an https:// address without spaces");
    }
    if (HasLineBreak(request.contentType)) {
        return Refuse("the content type holds a line break");
    }
    if (request.connectTimeoutMs <= 0 || request.totalTimeoutMs <= 0) {
        return Refuse("time-outs must be above 0 ms");
    }
    // libcurl loads with the first request, not with the program.
    if (std::string error; CurlLibrary::Load(error) == nullptr) {
        return Refuse(error);
    }
    auto transfer = std::make_unique<Transfer>();
    if (!request.extraCaFile.empty()) {
        if (!CurlUsesOpenSsl()) {
            return Refuse("an extra CA file needs libcurl built with OpenSSL");
        }
        std::ifstream in(request.extraCaFile, std::ios::binary);
        transfer->extraCaPem.assign(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            transfer->extraCaPem.clear();
        }
        // A file that cannot be read leaves the text empty and counts 0, so it is refused here and
        // not later during the TLS handshake.
        if (CountCertificates(transfer->extraCaPem) == 0) {
            return Refuse("the extra CA file \"" + request.extraCaFile.string() +
                          "\" is missing or holds no PEM certificate");
        }
    }

    transfer->easy = Curl().easy_init();
    if (transfer->easy == nullptr) {
        return Refuse("libcurl could not make a transfer");
    }
    transfer->state = std::make_shared<HttpsCallState>();
    transfer->body = std::move(request.body);
    transfer->maxAnswer = request.maxResponseBytes;
    transfer->headers =
        Curl().slist_append(transfer->headers, ("Content-Type: " + request.contentType).c_str());
    // No "Expect: 100-continue" round trip before the body.
    transfer->headers = Curl().slist_append(transfer->headers, "Expect:");

    CURL* easy = transfer->easy;
    bool set = true;
    // Gathers the results so that one check after the last option covers them all; a single
    // failure leaves `set` false.
    auto option = [&set](CURLcode code) { set = set && code == CURLE_OK; };
    option(Curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
    option(Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https"));
    option(Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    // Redirects are not followed: a 302 comes back to the caller as the answer.
    option(Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    option(Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    option(Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
#if LIBCURL_VERSION_NUM >= 0x075700
    // A certificate store cached between transfers could carry one request's extra authorities
    // into another.
    option(Curl().easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L));
#endif
    // Keeps libcurl from using signals for time-outs, which do not suit a transfer run on a worker
    // thread.
    option(Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    // Loopback addresses are reached directly even when the environment names a proxy.
    option(Curl().easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1"));
    option(Curl().easy_setopt(easy, CURLOPT_USERAGENT, "merge-brigade"));
    option(Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                              static_cast<long>(request.connectTimeoutMs)));
    option(Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs)));
    option(Curl().easy_setopt(easy, CURLOPT_POST, 1L));
    // libcurl keeps this pointer without copying, so the body must already be in the transfer and
    // stay unchanged. The size given next lets it hold zero bytes.
    option(Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data()));
    option(Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                              static_cast<curl_off_t>(transfer->body.size())));
    option(Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers));
    option(Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteAnswer));
    option(Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    option(Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error.data()));
    option(Curl().easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()));
    if (!transfer->extraCaPem.empty()) {
        option(Curl().easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddExtraAuthorities));
        option(Curl().easy_setopt(easy, CURLOPT_SSL_CTX_DATA, transfer.get()));
    }
    if (!set || transfer->headers == nullptr) {
        return Refuse("libcurl refused an option of the transfer");
    }

    HttpsCall call(transfer->state);
    // Finished states are dropped on each post, which keeps the list from growing over a long run.
    // The list is used without the lock, so Post and RunningCount belong on one thread.
    std::erase_if(_posted, [](const std::shared_ptr<HttpsCallState>& state) {
        return state->done.load(std::memory_order_acquire);
    });
    _posted.push_back(transfer->state);
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(transfer));
        // The first request starts the worker, which then serves later ones until the destructor
        // joins it.
        if (!_worker.joinable()) {
            _worker = std::thread([this] { RunWorker(); });
        }
    }
    _wake.notify_one();
    return call;
}

std::size_t HttpsClient::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        _posted.begin(), _posted.end(),
        [](const auto& state) { return !state->done.load(std::memory_order_acquire); }));
}

// Each round takes in new transfers, ends the cancelled ones, lets libcurl work, publishes what
// finished and then waits briefly. The multi handle and the active list are touched by this thread
// alone, so they need no lock.
void HttpsClient::RunWorker() {
    CURLM* multi = Curl().multi_init();
    std::vector<std::unique_ptr<Transfer>> active;
    auto finish = [&](std::size_t index, HttpsError error, std::string message) {
        Transfer& transfer = *active[index];
        // The handle must leave the multi handle before the erase destroys the transfer and cleans
        // it up.
        Curl().multi_remove_handle(multi, transfer.easy);
        Publish(transfer, error, 0, std::move(message));
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
    };

    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        bool stopping = false;
        {
            std::unique_lock lock(_mutex);
            // Sleeps only when idle. With transfers active the wait is in multi_poll below, so a
            // new request or a stop may go unnoticed for up to about 50 ms.
            if (active.empty()) {
                _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            }
            stopping = _stopping;
            // Taking the whole queue at once keeps the lock short; Post never waits for network
            // work.
            incoming.swap(_queue);
        }
        for (auto& transfer : incoming) {
            active.push_back(std::move(transfer));
            if (multi == nullptr ||
                Curl().multi_add_handle(multi, active.back()->easy) != CURLM_OK) {
                // Also covers a failed multi_init: each transfer ends here, so the active list
                // stays empty and libcurl is not called with a null multi handle.
                Publish(*active.back(), HttpsError::Network, 0, "libcurl could not start it");
                active.pop_back();
            }
        }
        // Goes backwards because finish erases by index, which shifts only entries already looked
        // at. On a stop, transfers just taken from the queue are ended too, so no caller waits
        // forever.
        for (std::size_t i = active.size(); i-- > 0;) {
            if (stopping || active[i]->state->cancelled.load(std::memory_order_acquire)) {
                finish(i, HttpsError::Cancelled,
                       stopping ? "the client shut down" : "the caller gave up");
            }
        }
        if (stopping) {
            break;
        }
        if (active.empty()) {
            continue;
        }

        int running = 0;
        Curl().multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = std::find_if(
                active.begin(), active.end(),
                [&](const auto& transfer) { return transfer->easy == message->easy_handle; });
            if (found != active.end()) {
                // The code is copied first, because the message does not survive removing its
                // handle.
                const CURLcode code = message->data.result;
                Curl().multi_remove_handle(multi, (*found)->easy);
                Complete(**found, code);
                active.erase(found);
            }
        }
        if (!active.empty()) {
            // Returns early on network activity; otherwise the limit brings the loop back to look
            // at cancellations.
            Curl().multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
    }
    // Reached with no active transfers left, so no easy handle is still attached.
    if (multi != nullptr) {
        Curl().multi_cleanup(multi);
    }
}

}  // namespace engine
