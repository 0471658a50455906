// The shared base of player tanks and enemies: body image look-up, facing and hit number.
#include "game/combat/TankBase.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/battle/DamageTextController.h"

// Gives player tanks and enemies their shared start-up, hit number and facing. InitTank calls the
// virtual InitCache, so a subclass's own look-up runs at that point.
void TankBase::InitCache() {
    engine::Transform* image = GetTransform().Find("Image");
    _tankImage = image != nullptr ? image->GetObject().GetComponent<engine::Image>() : nullptr;
}

void TankBase::InitTank(TankInfo* /*tankinfo*/) {
    if (bInit) {
        return;
    }
    InitCache();
    _isDead = true;
}

void TankBase::Attacked(int damage, TankInfo* tankinfo, bool bDebuffAtack) {
    if (DamageTextController::instance != nullptr) {
        DamageTextController::instance->ShowDamageText(
            &GetTransform(), damage, DamageTextController::StyleOf(tankinfo, damage, bDebuffAtack));
    }
}

// The three ranges leave out their lower bound and include their upper one: 45 gives BACK, 135
// LEFT and -45 RIGHT. -135 falls through to the fabs test and gives FRONT, as 180 does.
TankBase::TOWARD TankBase::GetTowerd(float degree) {
    if (degree > 45 && degree <= 135) {
        return TOWARD::LEFT;
    }
    if (degree > -45 && degree <= 45) {
        return TOWARD::BACK;
    }
    if (degree > -135 && degree <= -45) {
        return TOWARD::RIGHT;
    }
    if (std::fabs(degree) >= 135) {
        return TOWARD::FRONT;
    }
    return TOWARD::BACK;  // not a number
}
