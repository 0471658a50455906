// The pool of floating damage numbers on the damage-text canvas: every hit on an enemy takes a
// free number (or makes one) and shows it beside the enemy.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/battle/DamageText.h"
#include "game/data/BaseController.h"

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
    void ShowDamageText(engine::Transform* parent, int damage);
    /// Hides every number (the pool keeps them) and waits one frame.
    engine::FrameTask ResetGame();

    /// Every number made so far, in creation order.
    [[nodiscard]] const std::vector<DamageText*>& DamageTextList() const { return _damageTextList; }

  protected:
    void OnDestroy() override;

  private:
    std::vector<DamageText*> _damageTextList;
};
