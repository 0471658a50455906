// The variables the program sets for its own libraries, and the environment a helper program
// it starts sees: the one the game was started with.
#include "engine/platform/ProgramEnvironment.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/platform/ServiceProcess.h"

namespace engine {
namespace {

// Checks that variables the program sets for itself are visible to it but are kept from the
// helpers it starts, and that restoring brings back the earliest values. The environment is shared
// by the whole process, so the fixture prepares one variable that exists and one that does not,
// and undoes the changes after each test. Two small functions search lists of NAME=value entries,
// by whole entry or by name. The session bus tests point the code at temporary folders, so a bus
// on the machine does not decide the result.
bool Has(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool Names(const std::vector<std::string>& entries, const std::string& name) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. The "="
    // keeps a name from matching a longer one that begins the same way.
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
}

class ProgramEnvironmentTest : public ::testing::Test {
  protected:
    // One variable has a value and the other is absent, the two states that restoring has to tell
    // apart.
    void SetUp() override {
        ::setenv("MB_ENV_TEST_KEPT", "before", 1);
        ::unsetenv("MB_ENV_TEST_ADDED");
    }
    void TearDown() override {
        // Comes before the unsetenv: in the other order, restoring could put "before" back and
        // leave the variable behind for later tests.
        ProgramEnvironment::RestoreAll();
        ::unsetenv("MB_ENV_TEST_KEPT");
    }
};

TEST_F(ProgramEnvironmentTest, ChildrenSeeTheVariablesAsTheyWere) {
    ProgramEnvironment::SetForThisProgram("MB_ENV_TEST_KEPT", "mine");
    ProgramEnvironment::SetForThisProgram("MB_ENV_TEST_ADDED", "mine");
    // The second change of the same name must not replace what was remembered: children still get
    // "before", not "mine".
    ProgramEnvironment::SetForThisProgram("MB_ENV_TEST_KEPT", "mine again");
    EXPECT_STREQ(std::getenv("MB_ENV_TEST_KEPT"), "mine again");
    EXPECT_STREQ(std::getenv("MB_ENV_TEST_ADDED"), "mine");

    const std::vector<std::string> children = ProgramEnvironment::ForChildren();
    EXPECT_TRUE(Has(children, "MB_ENV_TEST_KEPT=before")) << "the first value is remembered";
    EXPECT_FALSE(Names(children, "MB_ENV_TEST_ADDED")) << "a variable set here is not passed on";
    const char* path = std::getenv("PATH");
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(Has(children, std::string("PATH=") + path)) << "the rest passes unchanged";
    // The old value must take the place of the new one. With two entries of one name, it would be
    // up to the child which one it sees.
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](const std::string& entry) {
                                return entry.rfind("MB_ENV_TEST_KEPT=", 0) == 0;
                            }),
              1);

    ProgramEnvironment::RestoreAll();
    EXPECT_STREQ(std::getenv("MB_ENV_TEST_KEPT"), "before");
    // A variable that did not exist is removed again, not left with an empty value.
    EXPECT_EQ(std::getenv("MB_ENV_TEST_ADDED"), nullptr);
}

TEST_F(ProgramEnvironmentTest, AStartedHelperGetsTheEnvironmentTheGameWasStartedWith) {
    testing::TempFolder folder;
    const std::string out = (folder.Path() / "seen.txt").string();
    ProgramEnvironment::SetForThisProgram("MB_ENV_TEST_KEPT", "mine");
    ProgramEnvironment::SetForThisProgram("MB_ENV_TEST_ADDED", "mine");
    // With -c, sh takes the argument after the script as $0, so the path needs no quoting inside
    // the script text. ${NAME-unset} prints "unset" only when the variable is absent, so an empty
    // one would show up as a difference.
    ASSERT_TRUE(ServiceProcess::Start(
        {"sh", "-c", "printf '%s|%s' \"$MB_ENV_TEST_KEPT\" \"${MB_ENV_TEST_ADDED-unset}\" > \"$0\"",
         out}));
    // The helper runs on its own, so its file may be missing or incomplete until it has ended.
    ServiceProcess::WaitForAll();
    EXPECT_EQ(testing::ReadRaw(out), "before|unset");
}

// Saves a variable for the test and puts it back after.
class SavedVariable {
  public:
    explicit SavedVariable(std::string name) : _name(std::move(name)) {
        // The text is copied because a later setenv may invalidate the pointer getenv returned.
        if (const char* value = std::getenv(_name.c_str())) {
            _value = value;
            // Tells a variable that was set to an empty text from one that was not set, as _value
            // is empty in both cases.
            _had = true;
        }
    }
    ~SavedVariable() {
        if (_had) {
            ::setenv(_name.c_str(), _value.c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }
    // A copy would write the variable back a second time.
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

  private:
    std::string _name;
    std::string _value;
    bool _had = false;
};

TEST_F(ProgramEnvironmentTest, AGameWindowSkipsTheBusLauncherOnlyWhenNoBusIsKnown) {
    const SavedVariable address("DBUS_SESSION_BUS_ADDRESS");
    const SavedVariable runtime("XDG_RUNTIME_DIR");
    const SavedVariable compose("XCOMPOSEFILE");
    // An empty runtime folder hides a bus socket the machine may have, so only the address
    // variable decides.
    testing::TempFolder empty;
    ::setenv("XDG_RUNTIME_DIR", empty.Path().c_str(), 1);

    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus", 1);
    ProgramEnvironment::PrepareForGameWindow();
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1/bus");
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/dev/null");
    // Forgets the first half, so the second call starts from the environment as it is then.
    ProgramEnvironment::RestoreAll();

    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ProgramEnvironment::PrepareForGameWindow();
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    // The variable was absent before the call, so children must not see the replacement value at
    // all.
    EXPECT_FALSE(Names(ProgramEnvironment::ForChildren(), "DBUS_SESSION_BUS_ADDRESS"));
}

TEST(ProgramEnvironmentBus, IsKnownFromAnAddressOrARuntimeSocket) {
    testing::TempFolder folder;
    const std::string runtime = folder.Path().string();
    // Address and folder are passed as arguments, so this test changes no environment variables.
    EXPECT_TRUE(ProgramEnvironment::SessionBusKnown("unix:path=/run/user/1/bus", nullptr));
    EXPECT_FALSE(ProgramEnvironment::SessionBusKnown(nullptr, nullptr));
    // Empty texts count the same as missing ones.
    EXPECT_FALSE(ProgramEnvironment::SessionBusKnown("", ""));
    EXPECT_FALSE(ProgramEnvironment::SessionBusKnown(nullptr, runtime.c_str()))
        << "a runtime folder without a bus socket";

    testing::WriteRaw(folder.Path() / "bus", "not a socket");
    EXPECT_FALSE(ProgramEnvironment::SessionBusKnown(nullptr, runtime.c_str()))
        << "a plain file named bus is no bus";
    // bind fails if the path already exists, so the plain file has to go first.
    std::filesystem::remove(folder.Path() / "bus");

    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = runtime + "/bus";
    // sun_path is a short fixed array. Requiring strictly less leaves room for the terminating
    // zero.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    // bind alone creates the socket file. Nothing listens on it, so a known bus means that the
    // socket exists, not that it answers.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_TRUE(ProgramEnvironment::SessionBusKnown(nullptr, runtime.c_str()));
    ::close(listener);
}

}  // namespace
}  // namespace engine
