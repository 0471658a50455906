// The base of the player tank and of the enemy unit: the dead flag, the body image, the facing
// for an angle and the damage number shown on a hit.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/data/GameEnums.h"

namespace engine {
class Image;
}
struct TankInfo;

class TankBase : public engine::Component {
  public:
    enum class TOWARD : std::int32_t { LEFT = 0, BACK = 1, RIGHT = 2, FRONT = 3 };

    /// Looks up the body image (the image of the child "Image").
    virtual void InitCache();
    /// Returns at once when bInit is set; otherwise InitCache and marks the unit dead (the enemy
    /// clears the flag when it receives its data).
    virtual void InitTank(TankInfo* tankinfo);
    /// The base hit reaction: the damage number at this unit.
    virtual void Attacked(int damage, TankInfo* tankinfo, bool bDebuffAtack);

    /// The facing for an angle in degrees (atan2(dx, dy) of "from target to unit"); BACK for NaN.
    [[nodiscard]] static TOWARD GetTowerd(float degree);

    [[nodiscard]] bool isDead() const { return _isDead; }
    /// The body image, or nullptr before InitCache or without a child "Image".
    [[nodiscard]] engine::Image* tankImage() const { return _tankImage; }

  protected:
    bool _isDead = false;
    engine::Image* _tankImage = nullptr;
    bool bInit = false;  // guard of InitTank; nothing sets it
};
