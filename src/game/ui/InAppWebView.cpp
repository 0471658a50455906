// Handing the notice page to the platform's browser.
#include "game/ui/InAppWebView.h"

#include <utility>

#include "engine/platform/WebView.h"

// Opens the stored address once it is both set and visible, whichever of LoadURL and SetVisibility
// comes last.
void InAppWebView::Init(MessageCallback callback, bool transparent, std::string userAgent) {
    _callback = std::move(callback);
    _transparent = transparent;
    _userAgent = std::move(userAgent);
}

void InAppWebView::SetMargins(int left, int top, int right, int bottom) {
    _margins = {left, top, right, bottom};
}

void InAppWebView::LoadURL(std::string url) {
    _url = std::move(url);
    _opened = false;
    OpenIfShown();
}

void InAppWebView::SetVisibility(bool visible) {
    _visible = visible;
    OpenIfShown();
}

void InAppWebView::OpenIfShown() {
    if (_visible && !_opened && !_url.empty()) {
        // A failed open leaves _opened false, so the next LoadURL or SetVisibility(true) tries
        // again; after a success, hiding and showing does not reopen the page.
        _opened = engine::WebView::Open(_url);  // a refused address is logged there
    }
}
