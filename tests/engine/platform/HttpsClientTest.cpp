// The HTTPS client against a local test server: the request on the wire, the answer handed back
// in a frame, trust and host-name checks, time-outs without blocking frames, cancellation with
// the waiting component, and the requests refused before sending.
#include "engine/platform/HttpsClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "engine/platform/HttpsTestSupport.h"
#include "engine/platform/TestHttpsServer.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::RunFramesUntil;
using testing::StrangerPki;
using testing::TempFolder;
using testing::TestHttpsServer;
using testing::TrustedPki;
using testing::WriteTrustFile;

struct Outcome {
    // Stays empty until the task has been resumed with its answer, so it also serves as the signal
    // that PostAndWait waits for.
    std::optional<HttpsResponse> response;
    std::uint64_t resumedFrame = 0;
};

// The client and the outcome are held by reference and must outlive the task. The request is taken
// by value, so it lives in the coroutine's own frame.
FrameTask PostAndKeep(HttpsClient& client, HttpsRequest request, Outcome& outcome) {
    // The call is a local of the coroutine, so it is destroyed together with the task when the
    // owning component goes away.
    const HttpsCall call = client.Post(std::move(request));
    co_await call;
    outcome.response = call.Response();
    outcome.resumedFrame = Time::Current().FrameCount();
}

// Binding to port 0 makes the system choose a free port, and getsockname reads back which one. The
// socket never listens and is closed before returning, so a connection to that port finds nobody.
int UnusedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

class HttpsClientTest : public test::EngineTest {
  protected:
    // A request that succeeds against a server signed by the trusted test authority. Tests start
    // from it and change one thing, so a different result comes from that change.
    HttpsRequest Request(const std::string& url) const {
        HttpsRequest request;
        request.url = url;
        request.body = "hello";
        request.extraCaFile = _trusted;
        request.connectTimeoutMs = 5000;
        request.totalTimeoutMs = 15000;
        return request;
    }

    /// Posts from a frame task and runs frames until it has its answer.
    Outcome PostAndWait(HttpsRequest request) {
        // The task writes into this local through a reference, so the frames must run until the
        // answer is there before the function returns.
        Outcome outcome;
        _owner->StartTask("Post", PostAndKeep(_client, std::move(request), outcome));
        EXPECT_TRUE(RunFramesUntil(*engine, [&] { return outcome.response.has_value(); }))
            << "no answer within the frame limit";
        return outcome;
    }

    // Wrapped in an optional because a handler may also return nullopt, which leaves the request
    // without an answer.
    static std::optional<TestHttpsServer::Answer> Reply(int status, std::string body) {
        return TestHttpsServer::Answer{status, std::move(body)};
    }

    // Members are initialised in the order they are declared, and both trust files are written
    // into this folder, so it has to come first.
    TempFolder _folder;
    std::filesystem::path _trusted = WriteTrustFile(_folder, TrustedPki());
    std::filesystem::path _stranger = WriteTrustFile(_folder, StrangerPki(), "stranger");
    HttpsClient _client;
    // Owns the tasks started by PostAndWait; its update count also shows how many frames ran
    // during a wait.
    test::Recorder* _owner = Record(Make("Owner"), "owner");
};

TEST_F(HttpsClientTest, ThePostArrivesAndItsAnswerComesBackInALaterFrame) {
    TestHttpsServer server(TrustedPki().server, [](const TestHttpsServer::Request&) {
        return Reply(200, "the answer");
    });
    Frames(1);
    const std::uint64_t startFrame = Time::Current().FrameCount();
    HttpsRequest request = Request(server.Url("/login"));
    request.contentType = "application/json";
    const Outcome outcome = PostAndWait(std::move(request));

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->error, HttpsError::None) << outcome.response->message;
    EXPECT_TRUE(outcome.response->Ok());
    EXPECT_EQ(outcome.response->status, 200);
    EXPECT_EQ(outcome.response->body, "the answer");
    // Strictly greater: an equal number would mean the task went on in the frame in which it
    // posted.
    EXPECT_GT(outcome.resumedFrame, startFrame) << "the task resumed inside Post";

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/login");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    // Five bytes, the length of "hello" from Request().
    EXPECT_EQ(requests[0].headers.at("content-length"), "5");
    // With an Expect header a client may hold its body back until the server sends an interim
    // answer; none is sent here.
    EXPECT_EQ(requests[0].headers.count("expect"), 0u);
    EXPECT_EQ(requests[0].body, "hello");
}

TEST_F(HttpsClientTest, AnErrorStatusIsAnAnswerThatIsNotOk) {
    TestHttpsServer server(TrustedPki().server,
                           [](const TestHttpsServer::Request&) { return Reply(500, "broken"); });
    const Outcome outcome = PostAndWait(Request(server.Url("/login")));
    ASSERT_TRUE(outcome.response);
    // The exchange itself worked, so there is no error; it is the status 500 that makes Ok()
    // false. Callers have to look at both.
    EXPECT_EQ(outcome.response->error, HttpsError::None);
    EXPECT_EQ(outcome.response->status, 500);
    EXPECT_FALSE(outcome.response->Ok());
}

TEST_F(HttpsClientTest, AServerThatIsNotTrustedIsRefused) {
    TestHttpsServer server(TrustedPki().server,
                           [](const TestHttpsServer::Request&) { return Reply(200, "secret"); });
    struct Case {
        const char* what;
        std::filesystem::path extraCa;
    };
    // An empty path adds no authority, which leaves the system's store; the test authority is in
    // neither that store nor the stranger's file.
    for (const Case& c : {Case{"another authority", _stranger}, Case{"system store only", {}}}) {
        HttpsRequest request = Request(server.Url("/login"));
        request.extraCaFile = c.extraCa;
        const Outcome outcome = PostAndWait(std::move(request));
        ASSERT_TRUE(outcome.response) << c.what;
        EXPECT_EQ(outcome.response->error, HttpsError::Certificate)
            << c.what << ": " << outcome.response->message;
        EXPECT_TRUE(outcome.response->body.empty()) << c.what;
    }
    EXPECT_TRUE(server.Requests().empty()) << "a request got through";
    // One failed handshake for each of the two cases at least; a client that tries again may cause
    // more.
    EXPECT_GE(server.FailedHandshakes(), 2);
}

TEST_F(HttpsClientTest, TrustGivenToOneRequestDoesNotCarryOverToTheNext) {
    TestHttpsServer server(TrustedPki().server,
                           [](const TestHttpsServer::Request&) { return Reply(200, "ok"); });
    // The trusted request has to come first: a connection or trust setting kept from it would let
    // the second one through.
    const Outcome trusted = PostAndWait(Request(server.Url("/a")));
    ASSERT_TRUE(trusted.response);
    ASSERT_TRUE(trusted.response->Ok()) << trusted.response->message;

    HttpsRequest plain = Request(server.Url("/b"));
    plain.extraCaFile.clear();
    const Outcome refused = PostAndWait(std::move(plain));
    ASSERT_TRUE(refused.response);
    EXPECT_EQ(refused.response->error, HttpsError::Certificate);
    // The one request is "/a"; "/b" was stopped before it reached the server's handler.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpsClientTest, TheHostNameMustMatchTheCertificate) {
    // The certificate names 127.0.0.1 only; "localhost" reaches the same server.
    TestHttpsServer server(TrustedPki().server,
                           [](const TestHttpsServer::Request&) { return Reply(200, "ok"); });
    // Same server, port and authority as an accepted request, so the host name is the one thing
    // left to refuse.
    const Outcome outcome =
        PostAndWait(Request("https://localhost:" + std::to_string(server.Port()) + "/login"));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->error, HttpsError::Certificate) << outcome.response->message;
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpsClientTest, ASilentServerTimesOutWhileFramesKeepRunning) {
    TestHttpsServer server(TrustedPki().server,
                           [](const TestHttpsServer::Request&) { return std::nullopt; });
    HttpsRequest request = Request(server.Url("/login"));
    // One second in total. RunFramesUntil pauses 2 ms after each frame, so up to about 500 frames
    // fit in, and the ten updates required below leave plenty of room for a slow machine.
    request.totalTimeoutMs = 1000;
    Frames(1);
    const int updatesBefore = _owner->updates;
    const Outcome outcome = PostAndWait(std::move(request));

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->error, HttpsError::Timeout) << outcome.response->message;
    // Every frame of the wait updated the scene: the wait never held a frame.
    EXPECT_GE(_owner->updates - updatesBefore, 10);
}

TEST_F(HttpsClientTest, AComponentThatGoesAwayIsNeverResumedAndItsRequestIsCancelled) {
    TestHttpsServer server(TrustedPki().server,
                           [](const TestHttpsServer::Request&) { return std::nullopt; });
    // A separate object, so it can be destroyed while the fixture's own owner and the engine carry
    // on.
    SceneObject* holder = Make("Holder");
    auto* owner = holder->AddComponent<test::TaskOwner>();
    Outcome outcome;
    owner->StartTask("Post", PostAndKeep(_client, Request(server.Url("/login")), outcome));
    // Already counted before any frame has run: StartTask runs the coroutine up to its first wait,
    // and Post happens before that.
    EXPECT_EQ(_client.RunningCount(), 1u);
    Frames(2);
    SceneObject::Destroy(holder);
    Frames(1);

    // The request need not stop in the frame that destroys its owner, so frames run until the
    // count falls to zero.
    EXPECT_TRUE(RunFramesUntil(*engine, [&] { return _client.RunningCount() == 0; }))
        << "the request kept running after its task went away";
    // A few more frames, so that a late resumption would have time to show in the outcome.
    Frames(5);
    EXPECT_FALSE(outcome.response) << "a task of a destroyed component was resumed";
}

TEST_F(HttpsClientTest, NothingListeningIsAConnectFailure) {
    const Outcome outcome =
        PostAndWait(Request("https://127.0.0.1:" + std::to_string(UnusedPort()) + "/login"));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->error, HttpsError::Connect) << outcome.response->message;
}

TEST_F(HttpsClientTest, AnAnswerPastTheLimitIsTooLarge) {
    TestHttpsServer server(TrustedPki().server, [](const TestHttpsServer::Request&) {
        return Reply(200, std::string(100, 'a'));
    });
    HttpsRequest request = Request(server.Url("/login"));
    // The answer is 100 bytes against a limit of 10. The part that had arrived is not handed over:
    // the body stays empty.
    request.maxResponseBytes = 10;
    const Outcome outcome = PostAndWait(std::move(request));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->error, HttpsError::TooLarge);
    EXPECT_TRUE(outcome.response->body.empty());
}

TEST_F(HttpsClientTest, BadRequestsAreRefusedBeforeAnythingIsSent) {
    TestHttpsServer server(TrustedPki().server,
                           [](const TestHttpsServer::Request&) { return Reply(200, "ok"); });
    // The file exists and can be read but holds no certificate, which is a different case from the
    // missing file.
    const std::filesystem::path empty = _folder / "empty.pem";
    testing::WriteRaw(empty, "not a certificate");
    struct Case {
        const char* what;
        std::function<void(HttpsRequest&)> change;
    };
    const Case cases[] = {
        {"plain http",
         [&](HttpsRequest& r) {
             // Uses the live server's port, so the scheme is what is wrong with this address, not
             // the destination.
             r.url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/x";
         }},
        {"other scheme", [](HttpsRequest& r) { r.url = "ftp://127.0.0.1/x"; }},
        {"scheme only", [](HttpsRequest& r) { r.url = "https://"; }},
        {"space", [&](HttpsRequest& r) { r.url = server.Url("/a b"); }},
        {"header injection", [](HttpsRequest& r) { r.contentType = "text/plain\r\nX-Evil: 1"; }},
        {"no time-out", [](HttpsRequest& r) { r.totalTimeoutMs = 0; }},
        {"missing CA file", [&](HttpsRequest& r) { r.extraCaFile = _folder / "missing.pem"; }},
        {"CA file without a certificate", [&](HttpsRequest& r) { r.extraCaFile = empty; }},
    };
    for (const Case& c : cases) {
        HttpsRequest request = Request(server.Url("/login"));
        c.change(request);
        ScopedLogCapture log;
        // The call is checked without waiting or running a frame: a refused request is finished,
        // with its response set, when Post returns.
        const HttpsCall call = _client.Post(std::move(request));
        EXPECT_TRUE(call.Done()) << c.what;
        EXPECT_EQ(call.Response().error, HttpsError::InvalidRequest) << c.what;
        EXPECT_TRUE(log.Contains("request refused")) << c.what;
    }
    // Gives anything that was sent after all the time to reach the server before its list is
    // checked.
    Frames(3);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(_client.RunningCount(), 0u);
}

}  // namespace
}  // namespace engine
