// A short self-closing message: shown at full size for a while, folded shut, then the popup
// closes and the caller's callback runs.
#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/FrameTask.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// An interrupted message (its popup closed from outside, by the back key or by closing a popup
// under it, while PlayMsg runs) is over: its callback is dropped and never runs. The next
// ShowMsg, on the same reused popup, starts its own message afresh with its own callback, which
// then runs exactly once, after that message has closed.
class Popup_Warning : public PopupBase {
  public:
    engine::Transform* _ts = nullptr;  // the message panel (set in the template)
    engine::Text* msg = nullptr;       // the message text (set in the template)

    void InitUI() override;
    /// Shows `text` for `time` seconds of scaled time at full size, folds the panel shut in a
    /// quarter of a second, waits half a second, closes the popup and then calls `callback`.
    void ShowMsg(std::string text, engine::Action<> callback, float time);

    /// True while a message runs.
    [[nodiscard]] bool IsPlaying() const { return _co.IsRunning(); }

    static void DescribeFields(engine::ComponentFields<Popup_Warning>& fields);

  private:
    engine::FrameTask PlayMsg();

    bool _isInit = false;
    engine::Action<> _callback;
    float _playTime = 0;
    engine::TaskHandle _co;
};
