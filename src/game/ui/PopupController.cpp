// Handing out, stacking and closing popups.
#include "game/ui/PopupController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Canvas.h"

void PopupController::Init() {
    BaseController::Init();
    GetObject().KeepAcrossSceneChanges();
    _popupParent = &GetTransform();
}

void PopupController::InitCache() {
    instance = this;
    _openedPopupList.clear();
    _closeedPopupList.clear();
}

PopupBase* PopupController::CurPopupOpen() const {
    return _openedPopupList.empty() ? nullptr : _openedPopupList.back();
}

void PopupController::InputMainCamera() {
    engine::Canvas* own = canvas != nullptr ? canvas : GetComponent<engine::Canvas>();
    if (own == nullptr) {
        engine::Log::Error("PopupController '" + GetObject().Path() + "': no popup canvas");
        return;
    }
    engine::Camera* main = engine::Camera::Main();
    if (main == nullptr) {
        engine::Log::Warning("PopupController: the scene has no main camera for the popup canvas");
    }
    own->SetWorldCamera(main);
}

void PopupController::BlockToLast() {
    if (_block != nullptr) {
        _block->GetTransform().SetAsLastSibling();
    }
}

void PopupController::BlockToFirst() {
    if (_block != nullptr) {
        _block->GetTransform().SetAsFirstSibling();
    }
}

void PopupController::Forget(const PopupBase& popup) {
    const auto same = [&popup](const PopupBase* p) { return p == &popup; };
    std::erase_if(_openedPopupList, same);
    std::erase_if(_closeedPopupList, same);
    // When the popup canvas itself is going, its block goes with it.
    if (_openedPopupList.empty() && _block != nullptr && !GetObject().IsDestroyed()) {
        _block->SetActive(false);
    }
}

PopupBase* PopupController::Acquire(E_POPUP popupType, const Wanted& wanted) {
    if (_popupParent == nullptr) {
        engine::Log::Error("PopupController: a popup was asked for before Init");
        return nullptr;
    }
    for (PopupBase* open : _openedPopupList) {
        if (open->GetPopupType() == popupType && !open->EnableDuplicate) {
            return nullptr;
        }
    }
    const auto closed =
        std::find_if(_closeedPopupList.begin(), _closeedPopupList.end(),
                     [popupType](const PopupBase* p) { return p->GetPopupType() == popupType; });
    if (closed == _closeedPopupList.end()) {
        return Create(popupType, wanted);
    }
    PopupBase* popup = *closed;
    if (!wanted(*popup)) {
        engine::Log::Error("PopupController: the popup '" + popup->GetObject().Path() +
                           "' is not of the class asked for");
        return nullptr;
    }
    _closeedPopupList.erase(closed);
    return popup;
}

PopupBase* PopupController::Create(E_POPUP popupType, const Wanted& wanted) {
    const std::string path = engine::Format(basePath, NameOf(popupType));
    const auto popupTemplate = engine::ObjectTemplate::Load(path);
    if (popupTemplate == nullptr) {
        return nullptr;  // the loader has logged the file
    }
    engine::SceneObject* object = popupTemplate->Instantiate(_popupParent);
    if (object == nullptr) {
        return nullptr;
    }
    auto* popup = object->GetComponent<PopupBase>();
    if (popup == nullptr || !wanted(*popup)) {
        engine::Log::Error("PopupController: the template '" + path + "' has " +
                           (popup == nullptr ? "no popup on its root"
                                             : "a popup of another class than asked for"));
        engine::SceneObject::Destroy(object);
        return nullptr;
    }
    return popup;
}

void PopupController::Open(PopupBase& popup, E_POPUP popupType, engine::Action<> openAction,
                           engine::Action<> closeAction) {
    if (_block != nullptr) {
        _block->SetActive(true);
    }
    engine::Transform& t = popup.GetTransform();
    t.SetLocalScale({1, 1, 0});
    t.SetLocalPosition({0, 0, -static_cast<float>(_openedPopupList.size() + 1)});
    if (openAction.IsBound()) {
        popup.Del_Open.push_back(std::move(openAction));
    }
    if (closeAction.IsBound()) {
        popup.Del_Close.push_back(std::move(closeAction));
    }
    AddCloseHandler(popup);
    popup.SetPopup(popupType);
    _openedPopupList.push_back(&popup);
    t.SetAsLastSibling();
    popup.GetObject().SetActive(true);
}

void PopupController::AddCloseHandler(PopupBase& popup) {
    popup.Del_Close.emplace_back(
        [controller = engine::MakeWeak(this), requester = engine::MakeWeak(&popup)] {
            if (PopupController* self = controller.Get()) {
                self->CloseTop(requester.Get());
            }
        });
}

void PopupController::CloseTop(PopupBase* requester) {
    if (!_openedPopupList.empty()) {
        PopupBase* top = _openedPopupList.back();
        // Off the open list before it goes inactive, so whatever its disabling starts sees a
        // consistent stack.
        _openedPopupList.pop_back();
        _closeedPopupList.push_back(top);
        // A closed popup holds no actions: closing it again does nothing, and its next
        // hand-out starts with only its own.
        top->Del_Open.clear();
        top->Del_Close.clear();
        top->GetObject().SetActive(false);
        // A popup under the top one that asked for the close stays open; its own close actions
        // have run, so it is given back the means to close (the back key closes it next).
        if (requester != nullptr && requester != top &&
            std::find(_openedPopupList.begin(), _openedPopupList.end(), requester) !=
                _openedPopupList.end()) {
            AddCloseHandler(*requester);
        }
    }
    if (_block == nullptr) {
        return;
    }
    if (_openedPopupList.empty()) {
        _block->SetActive(false);
        return;
    }
    // A block raised over the popups for the one just closed would cover the new top one and
    // swallow its taps: it goes back just under it.
    engine::Transform& block = _block->GetTransform();
    const engine::Transform& newTop = _openedPopupList.back()->GetTransform();
    if (block.Parent() == newTop.Parent() && block.SiblingIndex() > newTop.SiblingIndex()) {
        block.SetSiblingIndex(newTop.SiblingIndex());
    }
}

void PopupController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PopupController::DescribeFields(engine::ComponentFields<PopupController>& fields) {
    fields.Add("canvas", &PopupController::canvas).Add("_block", &PopupController::_block);
}

MB_REGISTER_COMPONENT(PopupController, &PopupController::DescribeFields);
