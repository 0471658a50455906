// The in-app web view: opens a page in the platform's browser.
#pragma once

#include <string_view>

namespace engine {

class WebView {
  public:
    /// Opens `url` in the desktop's browser through "xdg-open", started with an argument
    /// vector (no shell sees the address). Only IsOpenableUrl addresses are opened; false (one
    /// line) for any other or when the opener could not be started. Returns without waiting.
    static bool Open(std::string_view url);
    /// True for an absolute "http://" or "https://" address with a host and no white space or
    /// control characters.
    [[nodiscard]] static bool IsOpenableUrl(std::string_view url);
};

}  // namespace engine
