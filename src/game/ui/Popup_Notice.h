// The notice popup: the game's notice page in a web view, with a close button.
#pragma once

#include <string>

#include "game/ui/PopupBase.h"

namespace engine {
class SceneObject;
}

class Popup_Notice : public PopupBase {
  public:
    /// The setting that holds the notice page's address.
    static constexpr const char* kUrlSetting = "notice_url";

    /// First call only: "btn_Close" removes the web view and closes the popup.
    void InitUI() override;
    /// Shows the notice page with margins 100, 220, 100, 100, then the base behaviour.
    void OpenPopup() override;
    /// A new object with a web view showing `strUrl` inside the margins (screen pixels); an
    /// earlier view of this popup is removed first.
    void OpenWebView(const std::string& strUrl, int left, int top, int right, int bottom);

    /// The object of the web view shown now, or nullptr.
    [[nodiscard]] engine::SceneObject* WebViewObject() const { return _webView; }

    static void DescribeFields(engine::ComponentFields<Popup_Notice>& fields);

  private:
    void RemoveWebView();

    engine::SceneObject* _webView = nullptr;
    bool _isInit = false;
};
