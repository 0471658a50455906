// One floating damage number: shows a value, plays its clip once and reports itself free again
// after the clip's length. A dark outline behind the digits keeps it readable on every ground,
// and its look tells what kind of hit it was.
#pragma once

#include <array>
#include <cstdint>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

/// What kind of hit a number shows: by colour and by size, so it reads without colour vision.
enum class DamageStyle : std::uint8_t {
    NORMAL,  // yellow, plain
    SPLASH,  // orange, plain: the hit of a shot that bursts over an area
    POISON,  // green and smaller: a tick of damage over time
    BONUS,   // red, larger, with "!": a hit above the tank's ordinary attack
};

class DamageText : public engine::Component {
  public:
    /// Raised when the clip has run its length; does nothing until bound.
    engine::Action<> Del_FinishAnim;

    /// How large a style's number is drawn, relative to a plain one.
    [[nodiscard]] static float ScaleOf(DamageStyle style);
    /// The number's text for a hit of `damage` in `style` (grouped digits, "!" for a bonus).
    [[nodiscard]] static std::string TextOf(int damage, DamageStyle style);

    /// Finds the child "Text", the outline texts under "Outline" and the animation player.
    void InitCache();
    /// Starts one showing of `damage`: marks the number in use, sets the grouped text, plays
    /// the clip from its start, switches the object on and starts CheckEndTime.
    void InitDamageAndPlay(int damage) { InitDamageAndPlay(damage, DamageStyle::NORMAL); }
    /// The same in the look of `style`.
    void InitDamageAndPlay(int damage, DamageStyle style);
    /// Stops a running showing and switches the object off; the number is free afterwards.
    void Hide();

    [[nodiscard]] bool bUseingNow() const { return _bUseingNow; }
    [[nodiscard]] engine::Text* DamageLabel() const { return _damageText; }
    [[nodiscard]] DamageStyle Style() const { return _style; }

  private:
    engine::FrameTask CheckEndTime();

    engine::Text* _damageText = nullptr;
    std::array<engine::Text*, 4> _outline{};
    engine::AnimationPlayer* _anim = nullptr;
    bool _bUseingNow = false;
    DamageStyle _style = DamageStyle::NORMAL;
    engine::TaskHandle _coEnd;
};
