// The quit confirmation: yes ends the app, no closes the popup.
#pragma once

#include "game/ui/PopupBase.h"

namespace engine {
class SceneObject;
}

class Popup_Quit : public PopupBase {
  public:
    // Set in the template; each carries a CommonButton.
    engine::SceneObject* no = nullptr;
    engine::SceneObject* yes = nullptr;

    /// First call only: yes asks the app to quit, no closes the popup (through the virtual
    /// ClosePopup).
    void InitUI() override;
    void OpenPopup() override;

    static void DescribeFields(engine::ComponentFields<Popup_Quit>& fields);

  private:
    bool _isInit = false;
};
