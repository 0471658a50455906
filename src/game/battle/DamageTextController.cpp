// Handing out damage numbers: the first free one in creation order, else a new one.
#include "game/battle/DamageTextController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"

#include <algorithm>
#include <cmath>

// Keeps a growing pool of damage numbers and decides where each one appears. ShowDamageText takes
// the first free number or makes one, asks Place for a spot clear of recent numbers and inside the
// screen, starts the showing and records its place, size and time. Place reads those records for
// the next number. The pool and the records are parallel vectors, so they must grow and be cleared
// together.
MB_REGISTER_COMPONENT(DamageTextController, [](engine::ComponentFields<DamageTextController>& f) {
    f.Add("damageTextTemplate", &DamageTextController::damageTextTemplate);
});

void DamageTextController::Init() {
    BaseController::Init();
    instance = this;
    _damageTextList.clear();
    _started.clear();
}

// The order of the tests matters: a debuff tick is POISON even from a splash tank, and a splash
// tank's hit is never BONUS.
DamageStyle DamageTextController::StyleOf(const TankInfo* tankinfo, int damage, bool bDebuffAtack) {
    if (bDebuffAtack) {
        return DamageStyle::POISON;
    }
    if (tankinfo == nullptr) {
        return DamageStyle::NORMAL;
    }
    if (tankinfo->tankBaseData.SplashRange > 0) {
        return DamageStyle::SPLASH;
    }
    // The firing tank is found by comparing TankInfo addresses, not contents. With an attackDamage
    // of 100, a hit of 150 is BONUS and a hit of exactly 100 is NORMAL. If no tank on the blocks
    // matches, the result is NORMAL.
    if (MyTankController::instance != nullptr) {
        for (const TankBlock* cell : MyTankController::instance->AllBlocks()) {
            const MyTankParent* holder = cell != nullptr ? cell->myTank() : nullptr;
            const MyTank* tank = holder != nullptr ? holder->myTankBody() : nullptr;
            if (tank != nullptr && tank->tankinfo() == tankinfo) {
                return damage > tank->attackDamage() ? DamageStyle::BONUS : DamageStyle::NORMAL;
            }
        }
    }
    return DamageStyle::NORMAL;
}

// For "1,234!" the four digits take 29.04 each and the two marks 14.52 each, 145.2 in all, so the
// half width is 72.6 + 3 = 75.6. The half height is 22 + 3 = 25 for any text.
engine::Vec2 DamageTextController::HalfSizeOf(const std::string& text) {
    // The number font's figures are a little under two thirds of an em wide; commas and the
    // "!" under a third. The outline adds its 3 units on each side.
    constexpr float kFontSize = 44;
    float width = 0;
    for (const char c : text) {
        width += (c == ',' || c == '!' || c == '.') ? 0.33f * kFontSize : 0.66f * kFontSize;
    }
    return {width * 0.5f + 3, kFontSize * 0.5f + 3};
}

engine::Vec2 DamageTextController::Place(engine::Vec2 at, const std::string& text, float scale,
                                         const DamageText* self) const {
    const engine::Vec2 half = HalfSizeOf(text) * scale;
    const double now = engine::Time::Current().ScaledTotal();
    // Up one line while a number started together overlaps this one's place.
    for (int line = 0; line < 6; ++line) {
        bool clear = true;
        for (std::size_t i = 0; i < _damageTextList.size() && i < _started.size(); ++i) {
            const DamageText* other = _damageTextList[i];
            const Started& s = _started[i];
            // Free numbers and those started more than kTogether ago do not block a place; the
            // number being placed must not block itself through its old record.
            if (other == self || !other->bUseingNow() || now - s.time > kTogether) {
                continue;
            }
            // Two boxes overlap when their centres are closer than the sum of their half sizes on
            // both axes. At scale 1 the heights need 25 + 25 = 50 units, so one lift of 52 clears
            // a neighbour on the same line.
            if (std::fabs(s.at.x - at.x) < s.half.x + half.x &&
                std::fabs(s.at.y - at.y) < s.half.y + half.y) {
                clear = false;
                break;
            }
        }
        if (clear) {
            break;
        }
        // The test starts again from the first number after a lift, because the new place may meet
        // one that was clear before.
        at.y += kLine * scale;
    }
    // Whole on the screen for all of its clip: at its widest, and at the top of its rise.
    const engine::Vec2 reach = half * kPeakScale;
    // Clamping comes after the stacking so that the screen edge has the last word. For "1,234!" at
    // scale 1, reach.x is 75.6 * 1.25 = 94.5, so x stays within 433.5 of the centre.
    at.x = std::clamp(at.x, -kHalfWidth + kEdgeGap + reach.x, kHalfWidth - kEdgeGap - reach.x);
    // The upper limit also leaves room for the rise: at scale 1 it is 960 - 12 - 31.25 - 130 =
    // 786.75.
    at.y = std::clamp(at.y, -kHalfHeight + kEdgeGap + reach.y - 40 * scale,
                      kHalfHeight - kEdgeGap - reach.y - kRise * scale);
    return at;
}

// Cleared only while it still points here, so a controller that has since taken over in Init is
// not dropped.
void DamageTextController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void DamageTextController::ShowDamageText(engine::Transform* parent, int damage,
                                          DamageStyle style) {
    if (parent == nullptr) {
        engine::Log::Warning("DamageTextController: a damage number for no object");
        return;
    }
    DamageText* number = nullptr;
    for (DamageText* candidate : _damageTextList) {
        if (!candidate->bUseingNow()) {
            number = candidate;
            break;
        }
    }
    if (number == nullptr) {
        if (damageTextTemplate == nullptr) {
            engine::Log::Warning("DamageTextController: '" + GetObject().Path() +
                                 "' has no damage number template");
            return;
        }
        engine::SceneObject* made = damageTextTemplate->Instantiate(&GetTransform());
        if (made == nullptr) {
            return;
        }
        number = made->GetComponent<DamageText>();
        if (number == nullptr) {
            engine::Log::Warning("DamageTextController: template '" + damageTextTemplate->File() +
                                 "' has no DamageText");
            engine::SceneObject::Destroy(made);  // or every later hit would make another
            return;
        }
        // Both vectors grow in the same step, which keeps a number's record at the number's own
        // index.
        _damageTextList.push_back(number);
        _started.emplace_back();
        number->InitCache();
    }
    const engine::Vec3 at = parent->LocalPosition();
    const int offset = engine::Random::Global().Range(-35, 35);
    const std::string text = DamageText::TextOf(damage, style);
    const float scale = DamageText::ScaleOf(style);
    // Placed before the showing starts, using the same text and scale that the number will draw,
    // or the measured box would not fit it.
    const engine::Vec2 place =
        Place({at.x + static_cast<float>(offset), at.y}, text, scale, number);
    number->GetTransform().SetLocalPosition({place.x, place.y, 0});
    number->InitDamageAndPlay(damage, style);
    const auto index =
        static_cast<std::size_t>(std::find(_damageTextList.begin(), _damageTextList.end(), number) -
                                 _damageTextList.begin());
    // Records the final place, after stacking and clamping, since that is what later numbers must
    // avoid. The search always succeeds, because the number was taken from the list or just added
    // to it.
    _started[index] = {place, HalfSizeOf(text) * scale, engine::Time::Current().ScaledTotal()};
}

// The records may stay as they are: Hide marks each number free, and Place passes over free
// numbers.
engine::FrameTask DamageTextController::ResetGame() {
    for (DamageText* number : _damageTextList) {
        number->Hide();
    }
    co_await engine::NextFrame();
}
