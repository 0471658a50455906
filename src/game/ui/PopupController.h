// The one owner of the game's popups: creates each kind from its object template on first use,
// keeps closed popups for reuse, stacks the open ones and shows the block layer under the top.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Weak.h"
#include "game/data/BaseController.h"
#include "game/ui/E_POPUP.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Canvas;
class SceneObject;
class Transform;
}  // namespace engine
class WorldUIController;

// Design. The open popups form a stack (`_openedPopupList`, bottom to top); closing always takes
// the top one, whichever popup's ClosePopup ran the close handler. Closed popups stay inactive
// under the popup canvas (`_closeedPopupList`, in closing order) and are handed out again before
// a template is instantiated anew. The block layer is active exactly while a popup is open.
class PopupController : public BaseController {
  public:
    /// The one controller, set by InitCache; nullptr before and after its life.
    static inline PopupController* instance = nullptr;
    /// The template path of a popup kind; {0} is the member name of E_POPUP.
    static constexpr std::string_view basePath = "Popups/Popup_{0}";

    /// The popup canvas (set in the scene); scene changes give it the new main camera.
    engine::Canvas* canvas = nullptr;
    /// The world screen's interface controller while the world screen lives (it registers
    /// itself here); empty otherwise, so nothing reaches a controller of an unloaded scene.
    engine::Weak<WorldUIController> worldUI;

    /// The shared start-up (InitCache, InitLocalize), then the controller's object survives
    /// scene changes and new popups are made under its own transform.
    void Init() override;
    /// Becomes `instance` with both lists empty.
    void InitCache() override;

    /// Hands out a popup of `popupType`, open, on top and visible; `openAction` and
    /// `closeAction` (either may be empty) join its open and close actions. nullptr (nothing
    /// changed) when a popup of that kind is open and may not be duplicated, when the kind has
    /// no template, or when the template's popup is not a T (logged). The popup lives under the
    /// popup canvas as long as the controller.
    template <class T>
    T* GetPopup(E_POPUP popupType, engine::Action<> openAction = {},
                engine::Action<> closeAction = {}) {
        static_assert(std::is_base_of_v<PopupBase, T>, "popups derive from PopupBase");
        PopupBase* popup = Acquire(popupType, [](PopupBase& candidate) {
            if constexpr (std::is_same_v<T, PopupBase>) {
                return true;  // every popup is a PopupBase
            } else {
                return dynamic_cast<T*>(&candidate) != nullptr;
            }
        });
        if (popup == nullptr) {
            return nullptr;
        }
        Open(*popup, popupType, std::move(openAction), std::move(closeAction));
        return static_cast<T*>(popup);
    }

    /// True when at least one popup is open.
    [[nodiscard]] bool IsPopupOpen() const { return !_openedPopupList.empty(); }
    /// The top open popup, or nullptr when none is open.
    [[nodiscard]] PopupBase* CurPopupOpen() const;
    /// The open popups, bottom to top.
    [[nodiscard]] const std::vector<PopupBase*>& GetOpenPopupList() const {
        return _openedPopupList;
    }
    /// Gives the popup canvas the scene's main camera (logged when there is none).
    void InputMainCamera();

    /// The block layer (set in the scene), or nullptr.
    [[nodiscard]] engine::SceneObject* Block() const { return _block; }
    /// Puts the block layer last among its siblings, so the next popup lies directly on it.
    void BlockToLast();
    /// Puts the block layer first among its siblings, under every open popup.
    void BlockToFirst();

    /// Drops a popup that is going away from both lists (PopupBase calls it).
    void Forget(const PopupBase& popup);

    static void DescribeFields(engine::ComponentFields<PopupController>& fields);

  protected:
    void OnDestroy() override;

  private:
    using Wanted = std::function<bool(PopupBase&)>;

    /// A closed popup of the kind, else a new one from its template; nullptr when refused.
    PopupBase* Acquire(E_POPUP popupType, const Wanted& wanted);
    PopupBase* Create(E_POPUP popupType, const Wanted& wanted);
    /// Steps of a hand-out after the popup is found: block, placement, actions, InitUI, stack.
    void Open(PopupBase& popup, E_POPUP popupType, engine::Action<> openAction,
              engine::Action<> closeAction);
    /// Appends the close handler to the popup's close actions.
    void AddCloseHandler(PopupBase& popup);
    /// The close handler, the last close action of every hand-out: closes the top popup,
    /// whichever popup (`requester`) ran it.
    void CloseTop(PopupBase* requester);

    std::vector<PopupBase*> _openedPopupList;
    std::vector<PopupBase*> _closeedPopupList;
    engine::Transform* _popupParent = nullptr;
    engine::SceneObject* _block = nullptr;
};
