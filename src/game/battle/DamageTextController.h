// The pool of floating damage numbers on the damage-text canvas: every hit on an enemy takes a
// free number (or makes one) and shows it beside the enemy.
#pragma once

// Design. A number appears beside its enemy, offset sideways by a random amount, and rises for
// its clip's length. Two rules keep it readable: numbers that start together (a splash, a
// repeat shot, a poison tick in the same frame) are stacked one line apart instead of on top of
// each other, and every number is kept whole on the screen, however near an edge its enemy
// walks. Numbers started earlier have already risen, so only recent ones need the stacking.

#include <memory>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/battle/DamageText.h"
#include "game/data/BaseController.h"

struct TankInfo;

class DamageTextController : public BaseController {
  public:
    /// The controller of the battle scene, set by Init; nullptr when there is none.
    static inline DamageTextController* instance = nullptr;

    /// One number (an object carrying a DamageText); set in the scene.
    std::shared_ptr<const engine::ObjectTemplate> damageTextTemplate;

    /// InitCache and InitLocalize (both nothing), then becomes `instance` with an empty pool.
    void Init() override;
    void InitCache() override {}
    /// Shows `damage` beside `parent` (an enemy's transform, in the frame this canvas shares
    /// with the enemies' parent), offset sideways by a random -35..34 units.
    void ShowDamageText(engine::Transform* parent, int damage) {
        ShowDamageText(parent, damage, DamageStyle::NORMAL);
    }
    /// The same in the look of `style`.
    void ShowDamageText(engine::Transform* parent, int damage, DamageStyle style);
    /// The look of a hit of `damage` from the tank of `tankinfo` (may be nullptr): a debuff's
    /// tick is poison, a shot of a kind that bursts over an area is splash, and a hit above the
    /// firing tank's ordinary attack is a bonus.
    [[nodiscard]] static DamageStyle StyleOf(const TankInfo* tankinfo, int damage,
                                             bool bDebuffAtack);

    /// Half the canvas the numbers stay inside, and the gap they keep from its edges.
    static constexpr float kHalfWidth = 540;
    static constexpr float kHalfHeight = 960;
    static constexpr float kEdgeGap = 12;
    /// Where the clip takes a number at most: its rise above the start and its largest scale.
    static constexpr float kRise = 130;
    static constexpr float kPeakScale = 1.25f;
    /// Numbers started within this many seconds of each other are stacked.
    static constexpr double kTogether = 0.12;
    /// One line of the stack.
    static constexpr float kLine = 52;
    /// Half the width and height a number's text takes at scale 1, outline included.
    [[nodiscard]] static engine::Vec2 HalfSizeOf(const std::string& text);
    /// Hides every number (the pool keeps them) and waits one frame.
    engine::FrameTask ResetGame();

    /// Every number made so far, in creation order.
    [[nodiscard]] const std::vector<DamageText*>& DamageTextList() const { return _damageTextList; }

  protected:
    void OnDestroy() override;

  private:
    /// The start place for a number of `text` wanted at `at`: stacked above the numbers started
    /// together near it, then moved inside the screen.
    [[nodiscard]] engine::Vec2 Place(engine::Vec2 at, const std::string& text, float scale,
                                     const DamageText* self) const;

    struct Started {
        engine::Vec2 at;
        engine::Vec2 half;
        double time = 0;
    };
    std::vector<DamageText*> _damageTextList;
    std::vector<Started> _started;  // parallel to _damageTextList
};
