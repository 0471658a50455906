// Environment variables the program sets for the libraries it loads, and the environment its
// helper programs are started with: the one the program itself was started with.
//
// SDL's video start on X11 reads two things a game window has no use for: it asks libdbus for
// the session bus, which forks a bus launcher when no bus is known (under Xvfb, on a CI machine),
// and X's input method parses the locale's whole Compose table, though the game reads no typed
// text. PrepareForGameWindow() sets the variables that skip both for this program alone; a
// browser or notification tool the game starts gets the variables as they were.
#pragma once

#include <string>
#include <vector>

namespace engine {

class ProgramEnvironment {
  public:
    /// Points libdbus at no bus when no session bus can be found (no address set, no
    /// $XDG_RUNTIME_DIR/bus), so SDL does not fork a launcher that cannot start one; and gives X's
    /// input method an empty Compose table. Call before any other thread starts.
    static void PrepareForGameWindow();
    /// True when libdbus would find a session bus without launching one: an address in
    /// `address`, or a socket named "bus" in `runtimeFolder` (either may be null).
    [[nodiscard]] static bool SessionBusKnown(const char* address, const char* runtimeFolder);

    /// Sets `name` to `value` for this program, remembering the value it had (or that it had
    /// none) for ForChildren(). Call before any other thread starts.
    static void SetForThisProgram(const std::string& name, const std::string& value);
    /// Puts back every variable SetForThisProgram() changed (tests).
    static void RestoreAll();
    /// The environment as "NAME=value" entries, with the variables SetForThisProgram() changed
    /// as they were before: what a program started from here should see.
    [[nodiscard]] static std::vector<std::string> ForChildren();
};

}  // namespace engine
