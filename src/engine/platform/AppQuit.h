// Application quit: a request flag that the app loop reads at the end of a frame.
#pragma once

namespace engine {

class AppQuit {
  public:
    /// Asks the app to end after the current frame. Safe from any thread.
    static void Request();
    /// True once Request() was called (until Clear()).
    [[nodiscard]] static bool Requested();
    /// Forgets a request (a new run in the same process, tests).
    static void Clear();
};

}  // namespace engine
