// One floating damage number: shows a value, plays its clip once and reports itself free again
// after the clip's length.
#pragma once

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class DamageText : public engine::Component {
  public:
    /// Raised when the clip has run its length; does nothing until bound.
    engine::Action<> Del_FinishAnim;

    /// Finds the child "Text" and the animation player of this object.
    void InitCache();
    /// Starts one showing of `damage`: marks the number in use, sets the grouped text, plays
    /// the clip from its start, switches the object on and starts CheckEndTime.
    void InitDamageAndPlay(int damage);
    /// Stops a running showing and switches the object off; the number is free afterwards.
    void Hide();

    [[nodiscard]] bool bUseingNow() const { return _bUseingNow; }
    [[nodiscard]] engine::Text* DamageLabel() const { return _damageText; }

  private:
    engine::FrameTask CheckEndTime();

    engine::Text* _damageText = nullptr;
    engine::AnimationPlayer* _anim = nullptr;
    bool _bUseingNow = false;
    engine::TaskHandle _coEnd;
};
