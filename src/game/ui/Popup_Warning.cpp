// The warning message's show, fold and close sequence.
#include "game/ui/Popup_Warning.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void Popup_Warning::InitUI() {
    _isInit = true;
}

void Popup_Warning::ShowMsg(std::string text, engine::Action<> callback, float time) {
    // A message still held here was cut short (or is running now): it ends without its
    // callback, and the new one takes the panel.
    StopTask(_co);
    _co = {};
    _callback = std::move(callback);
    _playTime = time;
    if (msg != nullptr) {
        msg->SetText(std::move(text));
    } else {
        engine::Log::Error("Popup_Warning '" + GetObject().Path() + "': no message text");
    }
    if (!GetObject().ActiveInHierarchy()) {
        engine::Log::Warning("Popup_Warning '" + GetObject().Path() +
                             "': a message for a popup that is not open is not shown");
        _callback.Reset();
        return;
    }
    _co = StartTask("PlayMsg", PlayMsg());
}

engine::FrameTask Popup_Warning::PlayMsg() {
    if (_ts != nullptr) {
        _ts->SetLocalScale({1, 1, 1});
    }
    co_await engine::WaitSeconds(_playTime);
    float t = 0;
    do {
        t += 4 * engine::Time::Delta();
        if (_ts != nullptr) {
            const float y = 1 - std::clamp(t, 0.0f, 1.0f);
            _ts->SetLocalScale({_ts->LocalScale().x, y, 1});
        }
        co_await engine::NextFrame();
    } while (t < 1);
    co_await engine::WaitSeconds(0.5f);
    // Taken before the close: the callback may show the next warning on this same popup.
    engine::Action<> callback = std::exchange(_callback, {});
    _co = {};
    PopupBase::ClosePopup(false);
    callback();
}

void Popup_Warning::DescribeFields(engine::ComponentFields<Popup_Warning>& fields) {
    DescribePopupFields(fields);
    fields.Add("_ts", &Popup_Warning::_ts).Add("msg", &Popup_Warning::msg);
}

MB_REGISTER_COMPONENT(Popup_Warning, &Popup_Warning::DescribeFields);
