// The server login against a local HTTPS server: what goes over the wire (checked with the
// openssl tool), the answer read back, the key text's 16 bytes, the safe refusals and failures,
// and that nothing secret reaches the log.
#include "game/app/WebController.h"

#include "game/app/E_WebRequestResult.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpsTestSupport.h"
#include "engine/platform/OpenSslCli.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TestHttpsServer.h"
#include "support/EngineTest.h"

namespace {

using engine::ScopedLogCapture;
using engine::testing::Hex;
using engine::testing::OpenSslDecryptFromBase64;
using engine::testing::OpenSslEncryptToBase64;
using engine::testing::RunFramesUntil;
using engine::testing::TestHttpsServer;

// 40 printable characters, as the server's key text is.
constexpr const char* kKeyText = "Mb7#kQ2!vR9@xL4$mN8%bT1^cW6&zY3*dF5(gH0)";
// The first test's answer JSON spells this value out literally, so the two must change together.
constexpr const char* kUserKey = "Qz7w";

// Gives the openssl tool the key the controller is expected to derive from the same text. The cut
// and the fill count bytes, not characters: "short" becomes its 5 bytes followed by 11 zero bytes,
// and the 40-character text keeps its first 16.
std::string KeyHex(const std::string& keyText) {
    std::string key = keyText.substr(0, 16);
    key.resize(16, '\0');
    return Hex(key);
}

// Each test gets a trusted local server, a data folder and a full set of settings. The members are
// initialised in declaration order before the constructor body runs, which is why the body can
// already use the server's address and the trust file.
class WebControllerTest : public engine::test::EngineTest {
  protected:
    WebControllerTest() {
        EXPECT_TRUE(engine::DataFolder::Use(data.Path()));
        Configure(server.Url());
    }

    // Rewrites every setting the fixture uses, so a loop that blanks one setting per round gets it
    // back by calling this again.
    void Configure(const std::string& url, const std::string& key = kKeyText) {
        engine::Settings& values = settings;
        values.Set("server_url", url);
        values.Set("server_key", key);
        values.Set("user_key", kUserKey);
        values.Set("server_ca_file", trust.string());
        values.Set("server_connect_timeout_ms", "5000");
        values.Set("server_timeout_ms", "15000");
    }

    // Tests finish changing the settings before they call this, so none of them depends on whether
    // the controller reads them at creation or at the request.
    WebController* MakeController() { return Make("WebController")->AddComponent<WebController>(); }

    // The condition also holds when the task never started, so a caller that needs a request to
    // have gone out must check the server's list as well. A wait that fails is recorded, but the
    // test carries on.
    void WaitForTheTask(WebController* controller) {
        EXPECT_TRUE(RunFramesUntil(*engine, [&] {
            return !controller->IsTaskRunning("WebRequestData");
        })) << "the request task never ended";
    }

    /// What the server should get: the compact JSON of the login request.
    static std::string ExpectedRequestJson() {
        using nlohmann::json;
        // Put together by hand because the test pins the field order: a default nlohmann object
        // sorts its keys, which would move android_keys to the front. The single values still go
        // through dump() so that they are quoted and escaped properly.
        return std::string("{\"user_key\":") + json(kUserKey).dump() +
               ",\"language\":" + json(engine::DeviceInfo::SystemLanguage()).dump() +
               ",\"fcm_key\":\"\",\"android_keys\":" +
               json(engine::DeviceInfo::UniqueIdentifier()).dump() +
               ",\"device_serial\":" + json(engine::DeviceInfo::ModelName()).dump() +
               ",\"package_version\":1}";
    }

    // Encrypts with the openssl tool rather than the controller, so the two check each other. The
    // key bytes serve as the IV too. If the tool fails, the failure is recorded here and the
    // caller still gets a string.
    static std::string Encrypted(const std::string& plain, const std::string& key = kKeyText) {
        const auto text = OpenSslEncryptToBase64("aes-128-cbc", KeyHex(key), KeyHex(key), plain);
        EXPECT_TRUE(text) << "the openssl command line did not run";
        return text.value_or("");
    }

    engine::testing::TempFolder data;
    engine::testing::TempFolder certificates;
    // Needs the certificates folder, so it must stay declared after it.
    std::filesystem::path trust =
        engine::testing::WriteTrustFile(certificates, engine::testing::TrustedPki());
    // The server's handler reads this at each request, so a test sets it before a login and
    // changes it only once the previous task has ended. It is declared before the server and is
    // therefore destroyed after it.
    std::optional<TestHttpsServer::Answer> answer = TestHttpsServer::Answer{200, ""};
    TestHttpsServer server{engine::testing::TrustedPki().server,
                           [this](const TestHttpsServer::Request&) { return answer; }};
    // The engine's services own the object and the fixture keeps only a reference, through which
    // tests change values after the controller exists or before.
    engine::Settings& settings{
        engine->Services().Give<engine::Settings>(std::make_unique<engine::Settings>())};
};

TEST_F(WebControllerTest, LoginSendsTheEncryptedRequestAndReadsTheAnswer) {
    const std::string answerJson =
        R"({"result":100,"user_key":"Qz7w","msg":"welcome","update_url":"","popup_url":"https://example.com/p"})";
    answer = TestHttpsServer::Answer{200, Encrypted(answerJson)};
    // Capturing starts before the controller is made, so the search for secrets below covers its
    // creation as well as the login.
    ScopedLogCapture log;
    WebController* controller = MakeController();
    EXPECT_EQ(WebController::instance, controller);
    EXPECT_EQ(&controller->GetObject().GetScene(), &engine->KeptScene());

    controller->WebRequest_Login();
    WaitForTheTask(controller);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u) << log.Text();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/login");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    // Base64 has no '{' in its alphabet, so a body that skipped encryption shows up here with a
    // clearer message than a failed decryption.
    EXPECT_NE(requests[0].body.front(), '{') << "the body went out as plain JSON";
    const auto sent = OpenSslDecryptFromBase64("aes-128-cbc", KeyHex(kKeyText), KeyHex(kKeyText),
                                               requests[0].body);
    ASSERT_TRUE(sent) << "the body is not Base64 of AES-128-CBC under the key text";
    EXPECT_EQ(*sent, ExpectedRequestJson());

    const auto& response = controller->LastLoginResponse();
    ASSERT_TRUE(response) << log.Text();
    EXPECT_EQ(response->result, static_cast<std::int32_t>(E_WebRequestResult::WRR_SUCCESS));
    EXPECT_EQ(response->user_key, kUserKey);
    EXPECT_EQ(response->msg, "welcome");
    EXPECT_EQ(response->popup_url, "https://example.com/p");

    // The encrypted bodies of both directions count as secrets too, not only the plain values
    // inside them.
    for (const std::string& secret :
         {std::string(kKeyText), std::string(kUserKey), engine::DeviceInfo::UniqueIdentifier(),
          requests[0].body, answer->body, std::string("welcome")}) {
        EXPECT_FALSE(log.Contains(secret)) << "logged: " << secret << "\n" << log.Text();
    }
}

TEST_F(WebControllerTest, TheSameRequestTwiceIsTheSameBody) {
    WebController* controller = MakeController();
    // With the key doubling as the IV, nothing random enters the encryption, so equal text must
    // give equal output.
    EXPECT_EQ(controller->AESEncrypt256("{\"a\":1}"), controller->AESEncrypt256("{\"a\":1}"));
    controller->WebRequest_Login();
    WaitForTheTask(controller);
    controller->WebRequest_Login();
    WaitForTheTask(controller);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, requests[1].body);
}

TEST_F(WebControllerTest, OnlyTheFirstSixteenBytesOfTheKeyTextCountZeroFilled) {
    // The lengths sit around the 16-byte limit. The last key is six UTF-8 characters of 3 bytes
    // each, so the cut keeps five whole characters and one byte of the sixth, which fails if the
    // code cuts by characters.
    const std::string keys[] = {
        "short",             // zero-filled
        "exactly16bytes!!",  // all of it
        kKeyText,            // the first 16 of 40
        "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4\xeb\x9d\xbc\xeb\xa7\x88\xeb\xb0\x94",  // 18 bytes
    };
    for (const std::string& key : keys) {
        Configure(server.Url(), key);
        WebController* controller = MakeController();
        const std::string text = "{\"user_key\":\"Qz7w\"}";
        // Both directions are compared with the tool, because a round trip through the controller
        // alone would also pass with a wrongly derived key.
        EXPECT_EQ(controller->AESEncrypt256(text), Encrypted(text, key)) << key;
        EXPECT_EQ(controller->AESDecrypte256(Encrypted(text, key)), text) << key;
    }
}

TEST_F(WebControllerTest, AnAbsentBodyIsSentAsADot) {
    WebController* controller = MakeController();
    bool answered = false;
    // Starts the request directly, as the login has a body of its own. The task name must match
    // the one WaitForTheTask looks for, and the wait must finish before `answered`, captured by
    // reference, goes out of scope.
    controller->StartTask("WebRequestData",
                          controller->WebRequestData(server.Url("/ping"), std::nullopt,
                                                     [&](const std::string&) { answered = true; }));
    WaitForTheTask(controller);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, Encrypted("."));
    EXPECT_TRUE(answered);
}

TEST_F(WebControllerTest, WithoutItsSettingsTheLoginSendsNothing) {
    for (const char* missing : {"server_url", "server_key", "user_key"}) {
        Configure(server.Url());
        settings.Set(missing, "");
        WebController* controller = MakeController();
        ScopedLogCapture log;
        controller->WebRequest_Login();
        // Checked before any frame runs: the refusal has to come from the login call itself, not
        // from a task that starts and then gives up.
        EXPECT_FALSE(controller->IsTaskRunning("WebRequestData")) << missing;
        EXPECT_TRUE(log.Contains("not configured")) << missing;
        EXPECT_TRUE(log.Contains(missing)) << log.Text();
        EXPECT_FALSE(log.Contains(kKeyText));
    }
    // Lets a request that was started by mistake reach the server before the list is checked.
    Frames(5);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebControllerTest, AnswersThatCannotBeReadEndTheTaskWithALine) {
    struct Case {
        const char* what;
        TestHttpsServer::Answer answer;
        const char* line;
    };
    // Each case gets one step further than the one before: status, Base64, decryption, JSON, field
    // type. The first carries a well-formed success answer, so only its status can be the reason
    // for rejecting it.
    const Case cases[] = {
        {"error status", {500, Encrypted(R"({"result":100})")}, "HTTP status 500"},
        {"not Base64", {200, "this is not base64 at all!"}, "not valid Base64"},
        {"another key",
         {200, Encrypted(R"({"result":100})", "some other key text")},
         "does not decrypt"},
        {"not JSON", {200, Encrypted("result=100")}, "not valid JSON"},
        {"wrong field kind", {200, Encrypted(R"({"result":"100"})")}, "\"result\""},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        // A controller per case keeps a response stored in one round from being taken for the next
        // one's.
        WebController* controller = MakeController();
        ScopedLogCapture log;
        controller->WebRequest_Login();
        WaitForTheTask(controller);
        EXPECT_FALSE(controller->LastLoginResponse()) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what << "\n" << log.Text();
        EXPECT_FALSE(log.Contains(c.answer.body)) << c.what << ": the answer was logged";
    }
}

TEST_F(WebControllerTest, AServerWithAnUntrustedCertificateIsRefused) {
    // This server's certificate comes from another PKI than the one written to the trust file.
    TestHttpsServer stranger(engine::testing::StrangerPki().server,
                             [](const TestHttpsServer::Request&) {
                                 // It would answer with status 200, so the certificate is what
                                 // stops the login.
                                 return TestHttpsServer::Answer{200, "x"};
                             });
    Configure(stranger.Url());
    WebController* controller = MakeController();
    ScopedLogCapture log;
    controller->WebRequest_Login();
    WaitForTheTask(controller);
    EXPECT_TRUE(log.Contains("server certificate not trusted")) << log.Text();
    // The TLS handshake fails before any HTTP is sent, so not even the encrypted login reaches the
    // stranger.
    EXPECT_TRUE(stranger.Requests().empty());
    EXPECT_FALSE(controller->LastLoginResponse());
}

}  // namespace
