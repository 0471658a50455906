// The defeat popup: replay the stage for fuel, or go back to the world map.
#pragma once

#include "game/ui/PopupBase.h"

class BattleReportView;

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

class Popup_Result_Fail : public PopupBase {
  public:
    static void DescribeFields(engine::ComponentFields<Popup_Result_Fail>& fields);

    /// First call: binds "stopButton", "replayButton" and "CloseButton" under "Context" and
    /// writes the replay price.
    void InitUI() override;
    /// Opens and plays the defeat sound.
    void OpenPopup() override;
    /// The back key (`bEscape`) also leads to the world map once the popup has closed.
    void ClosePopup(bool bEscape) override;

  private:
    void OnStop();
    void OnReplay();
    void OnClose();

    bool _isInit = false;
    BattleReportView* _details = nullptr;
};
