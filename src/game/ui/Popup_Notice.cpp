// The notice page's web view and the close button.
#include "game/ui/Popup_Notice.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Settings.h"
#include "game/ui/CommonButton.h"
#include "game/ui/InAppWebView.h"
#include "game/ui/Utils.h"

// Shows a web page inside a popup and takes it down when the close button is pressed. InitUI wires
// that button once, OpenPopup reads the address from the settings and builds a fresh web view, and
// _webView tracks the current view so that it is destroyed before another is made.
void Popup_Notice::InitUI() {
    if (_isInit) {
        return;
    }
    _isInit = true;
    engine::Transform* close = CustomUtils::Utils::GetChildByPath(&GetTransform(), {"btn_Close"});
    auto* button = close != nullptr ? close->GetObject().GetComponent<CommonButton>() : nullptr;
    if (button == nullptr) {
        engine::Log::Error("Popup_Notice '" + GetObject().Path() + "': no CommonButton btn_Close");
        return;
    }
    button->InitButton([this] {
        // The view goes first: a closed popup is only made inactive and kept, so the view's object
        // would otherwise stay under it.
        RemoveWebView();
        PopupBase::ClosePopup(false);
    });
}

void Popup_Notice::OpenPopup() {
    const std::string url = engine::Settings::Instance().Get(kUrlSetting);
    if (url.empty()) {
        engine::Log::Warning(std::string("Popup_Notice: no notice page is set (setting \"") +
                             kUrlSetting + "\")");
    }
    OpenWebView(url, 100, 220, 100, 100);
    PopupBase::OpenPopup();
}

void Popup_Notice::OpenWebView(const std::string& strUrl, int left, int top, int right,
                               int bottom) {
    RemoveWebView();
    _webView = engine::SceneObject::Create("WebView", &GetTransform());
    auto* view = _webView->AddComponent<InAppWebView>();
    view->Init([](const std::string&) {});
    // Placed and given its address before it is made visible. On a 1080 by 1920 screen, margins
    // 100, 220, 100, 100 leave 880 by 1600 pixels.
    view->SetMargins(left, top, right, bottom);
    view->LoadURL(strUrl);
    view->SetVisibility(true);
}

void Popup_Notice::RemoveWebView() {
    if (_webView != nullptr) {
        engine::SceneObject::Destroy(_webView);
        _webView = nullptr;
    }
}

void Popup_Notice::DescribeFields(engine::ComponentFields<Popup_Notice>& fields) {
    DescribePopupFields(fields);
}

MB_REGISTER_COMPONENT(Popup_Notice, &Popup_Notice::DescribeFields);
