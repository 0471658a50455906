// A generic dialog: a title, a message and up to three buttons (yes, no, close) with the
// caller's callbacks.
#pragma once

#include <string>

#include "engine/core/Action.h"
#include "game/ui/PopupBase.h"
#include "game/ui/eCommonPopupType.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class Popup_Common : public PopupBase {
  public:
    // Set in the template; each button object carries a CommonButton.
    engine::SceneObject* close = nullptr;
    engine::SceneObject* no = nullptr;
    engine::SceneObject* yes = nullptr;
    engine::Text* text_title = nullptr;
    engine::Text* text_contents = nullptr;

    /// First call only: yes runs the yes callback, no and close run the close callback; each
    /// then closes the popup.
    void InitUI() override;
    /// Empties both texts and shows all three buttons.
    void OpenPopup() override;
    /// Keeps both callbacks, shows the title (hidden when empty) and the contents, and hides
    /// the buttons that `type` leaves out.
    void PopupInit(eCommonPopupType type, const std::string& title, const std::string& contents,
                   engine::Action<> yesCallback = {}, engine::Action<> closeCallback = {});

    static void DescribeFields(engine::ComponentFields<Popup_Common>& fields);

  private:
    void Answer(const engine::Action<>& callback);

    engine::Action<> _yesCallback;
    engine::Action<> _closeCallback;
    bool _isInit = false;
};
