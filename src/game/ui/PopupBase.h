// The base of every popup: the kind it was handed out as, its open and close actions, and the
// three operations every popup class builds on (InitUI, OpenPopup, ClosePopup).
#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/E_POPUP.h"

// A popup lives on the root of its object template, under the popup canvas. PopupController
// hands it out (SetPopup), the caller opens it (OpenPopup runs the open actions once) and it
// closes itself (ClosePopup runs the close actions once; the last of them is the controller's,
// which closes the top popup). Both lists are emptied by the run, so a second ClosePopup on a
// closed popup does nothing.
class PopupBase : public engine::Component {
  public:
    /// Run once, in order, by the next OpenPopup; empty entries are skipped.
    std::vector<engine::Action<>> Del_Open;
    /// Run once, in order, by the next ClosePopup; empty entries are skipped.
    std::vector<engine::Action<>> Del_Close;
    /// Set in the object template: when false, at most one popup of this kind is open at once.
    bool EnableDuplicate = false;

    /// Looks up the popup's widgets and attaches its handlers. Called on every hand-out, so
    /// each class guards its one-time work with its own `_isInit`.
    virtual void InitUI() = 0;
    /// Runs the open actions; overrides fill the contents and call this first.
    virtual void OpenPopup();
    /// Runs the close actions; `bEscape` is true when the back key closes the popup (ignored
    /// here). Overrides call this and then clean up.
    virtual void ClosePopup(bool bEscape);

    /// Stores the kind the popup is handed out as, then runs InitUI.
    void SetPopup(E_POPUP popupType);
    [[nodiscard]] E_POPUP GetPopupType() const { return _popupType; }

  protected:
    /// A popup that goes away is forgotten by the controller's lists.
    void OnDestroy() override;

    /// Declares "EnableDuplicate" for a derived popup type.
    template <class T>
    static void DescribePopupFields(engine::ComponentFields<T>& fields) {
        fields.template Add<bool>("EnableDuplicate", &PopupBase::EnableDuplicate);
    }

  private:
    E_POPUP _popupType = E_POPUP::Quit;
};
