// Starts a helper program of the desktop (the browser opener, the notification tool) with an
// argument vector, never through a shell, and reaps it when it ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ServiceProcess {
  public:
    /// Starts `arguments[0]`, found on PATH, with `arguments` as its argument vector and the
    /// program's environment; returns without waiting. False (one line naming the program)
    /// when it could not be started. Children that have ended are reaped on every call.
    static bool Start(const std::vector<std::string>& arguments);
    /// True when `program` is an executable file in some folder of PATH.
    [[nodiscard]] static bool OnPath(std::string_view program);
    /// Waits for every child started here to end (tests, shutdown).
    static void WaitForAll();
};

}  // namespace engine
