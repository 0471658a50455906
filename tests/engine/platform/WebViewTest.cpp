// The web view opener: which addresses it opens, and that the address reaches the browser as
// one argument that no shell ever reads.
#include "engine/platform/WebView.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/ServiceProcess.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using testing::ReadRaw;
using testing::TempFolder;
using testing::WriteRaw;

// A scheme alone is not enough: the host must be non-empty even when a port or a path follows it,
// and a space or line break anywhere rules the address out. The scheme is matched without regard
// to case.
TEST(WebViewTest, OnlyHttpAndHttpsAddressesWithAHostAreOpenable) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/notice?id=3", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"https://user@example.com:8443/a#b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"example.com", false},
    };
    for (const auto& [url, openable] : cases) {
        EXPECT_EQ(WebView::IsOpenableUrl(url), openable) << url;
    }
}

// Puts a folder holding a fake xdg-open at the front of PATH, so a lookup by name finds the script
// before any real one. What the script was given can then be read from the file args in the
// temporary folder.
class WebViewOpenTest : public ::testing::Test {
  protected:
    WebViewOpenTest() {
        // A stand-in for xdg-open that writes each argument it got on a line of its own.
        WriteRaw(bin / "xdg-open",
                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                     (folder / "args").string() + "\"\n");
        ::chmod((bin / "xdg-open").c_str(), 0755);
        // The text is copied into a string before setenv runs, because changing the variable may
        // invalidate the pointer getenv returned.
        const char* path = std::getenv("PATH");
        _oldPath = path != nullptr ? path : "";
        ::setenv("PATH", (bin.string() + ":" + _oldPath).c_str(), 1);
    }
    // The destructor body runs before the members are destroyed, so PATH stops naming the
    // temporary folder while that folder still exists.
    ~WebViewOpenTest() override { ::setenv("PATH", _oldPath.c_str(), 1); }

    TempFolder folder;
    // Uses folder, so it must stay declared after it: members are initialised in declaration
    // order, and all of them before the constructor body writes the script.
    std::filesystem::path bin = [this] {
        std::filesystem::create_directory(folder / "bin");
        return folder / "bin";
    }();
    std::string _oldPath;
};

TEST_F(WebViewOpenTest, TheAddressIsOneArgumentThatNoShellReads) {
    // Holds a semicolon, a variable, a command substitution and both kinds of quote. A shell would
    // split or expand these, and the recorded line would no longer equal the address.
    const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)'\"";
    ASSERT_TRUE(WebView::Open(url));
    // The script runs in a process of its own, so its output is read only after this wait.
    ServiceProcess::WaitForAll();
    EXPECT_EQ(ReadRaw(folder / "args"), url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(WebViewOpenTest, ARefusedAddressStartsNothing) {
    ScopedLogCapture log;
    EXPECT_FALSE(WebView::Open("file:///etc/passwd"));
    // Without the wait, a process started by mistake might not have written its file yet and the
    // check below would pass too early.
    ServiceProcess::WaitForAll();
    EXPECT_FALSE(std::filesystem::exists(folder / "args"));
    EXPECT_TRUE(log.Contains("not opened")) << log.Text();
}

}  // namespace
}  // namespace engine
