// How the walking enemies are drawn so that a crowd stays readable: lower on the screen is
// nearer and drawn later, and enemies that arrive together walk side by side in three lanes.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class EnemyTank;

// Design. Waves put their enemies on the road a tenth of a second apart, a few units from each
// other, so without help they stand on one spot. This component sits on the enemies' parent
// and changes only how they are drawn, never where they are: each frame it orders its children
// by height (the lowest last, so it covers the one behind it, and each health bar stays on its
// own enemy), and it slides the picture and health bar of every living enemy sideways across
// the road by its lane's offset, easing the slide when the enemy turns a corner. Bullets,
// ranges and trigger areas keep using the enemy's own position.
class EnemyDrawOrder : public engine::Component {
  public:
    /// Offset of the side lanes from the road's middle, in the enemies' local units.
    static constexpr float kLaneOffset = 24;
    /// How fast a picture slides to its new lane side at a corner, local units per second.
    static constexpr float kSlideSpeed = 160;

    /// The lane offset `enemy` is drawn at now (zero for an enemy not seen yet).
    [[nodiscard]] engine::Vec2 DrawOffsetOf(const EnemyTank* enemy) const;

  protected:
    void Update() override;

  private:
    struct Walker {
        int lane = 0;  // -1, 0 or 1
        engine::Vec2 offset;
        std::array<engine::Vec2, 2> rest{};  // the picture's and the health bar's own places
    };

    /// The unit direction the enemy walks in now, from its current segment of the road.
    [[nodiscard]] static engine::Vec2 Heading(const EnemyTank& enemy);
    void Place(EnemyTank& enemy, Walker& walker) const;
    void SortByHeight();

    std::unordered_map<const EnemyTank*, Walker> _walkers;
    int _nextLane = 0;
};
