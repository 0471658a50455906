// The in-app web view of the notice popup: a page address, margins in screen pixels and
// visibility. Shown, it opens its page in the platform's browser (the desktop has no view
// inside the game window); the margins are kept for a view drawn inside the game.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

class InAppWebView : public engine::Component {
  public:
    /// Hears the page's messages; the game's only page sends none that it reads.
    using MessageCallback = std::function<void(const std::string&)>;

    struct Margins {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    /// Sets the message callback and the view's settings (transparency, user agent; empty for
    /// the default).
    void Init(MessageCallback callback, bool transparent = false, std::string userAgent = "");
    /// Screen pixels kept free around the view.
    void SetMargins(int left, int top, int right, int bottom);
    /// The page to show; it is opened when the view is (or becomes) visible.
    void LoadURL(std::string url);
    /// Showing opens a loaded page that has not been opened yet.
    void SetVisibility(bool visible);

    [[nodiscard]] const std::string& Url() const { return _url; }
    [[nodiscard]] Margins GetMargins() const { return _margins; }
    [[nodiscard]] bool Visible() const { return _visible; }
    [[nodiscard]] bool Transparent() const { return _transparent; }
    /// True once the current page was handed to the browser.
    [[nodiscard]] bool Opened() const { return _opened; }

  private:
    void OpenIfShown();

    MessageCallback _callback;
    bool _transparent = false;
    std::string _userAgent;
    Margins _margins;
    std::string _url;
    bool _visible = false;
    bool _opened = false;
};
