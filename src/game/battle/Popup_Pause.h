// The popup of a paused battle: resume (close, play), restart for another portion of fuel, or
// go home to the world map.
#pragma once

#include "game/ui/PopupBase.h"

namespace engine {
class SceneObject;
template <class T>
class ComponentFields;
}  // namespace engine

class Popup_Pause : public PopupBase {
  public:
    // The four button objects, each with a CommonButton; set in the template.
    engine::SceneObject* close = nullptr;
    engine::SceneObject* restart = nullptr;
    engine::SceneObject* home = nullptr;
    engine::SceneObject* play = nullptr;

    static void DescribeFields(engine::ComponentFields<Popup_Pause>& fields);

    void InitUI() override;
    void OpenPopup() override;
    /// Closes as the base does, always without the escape flag.
    void ClosePopup(bool bEscape) override;

  private:
    void OnButton_Continue();
    void OnButton_Restart();
    void OnButton_Home();

    bool _isInit = false;
};
