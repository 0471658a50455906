// HTTPS POST requests off the main thread, over libcurl, with certificate and host-name checks
// always on and connect and total time-outs.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/HttpsCall.h"
#include "engine/platform/HttpsRequest.h"

namespace engine {

// Design: one worker thread per client runs every transfer of that client through one curl
// multi handle, so a silent server never holds up other requests and the main thread never
// waits on the network. Post() builds the transfer on the main thread (so a bad request is
// refused at once) and queues it; the worker adds it, drives all transfers, and publishes each
// result through its HttpsCallState. The worker checks for cancelled calls at least every
// 50 ms, and a destroyed client cancels everything and joins its worker. Trust: the system's CA
// store, plus the request's extra CA file added to that transfer's own store only (curl's CA
// cache is turned off so one request's extra authority never leaks into another's).
class HttpsClient {
  public:
    HttpsClient();
    /// Cancels every request still running and waits for the worker to finish.
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    /// The client the game uses; lives until the program exits.
    [[nodiscard]] static HttpsClient& Instance();

    /// Starts a POST of `request` and returns at once. A request that cannot be sent (not an
    /// https address, a header value with line breaks, time-outs not above 0, an extra CA file
    /// that is missing or holds no certificate) logs one line and gives a call that is already
    /// done with HttpsError::InvalidRequest. Main thread only.
    [[nodiscard]] HttpsCall Post(HttpsRequest request);
    /// Requests posted and not yet done.
    [[nodiscard]] std::size_t RunningCount() const;

    struct Transfer;

  private:
    void RunWorker();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::unique_ptr<Transfer>> _queue;
    std::vector<std::shared_ptr<HttpsCallState>> _posted;  // main thread only
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace engine
