// The splash of a bullet: one overlap query, every enemy in it hit once.
#include "game/combat/MyBulletRange.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/CircleArea.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/EnemyTank.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankSkillValue.h"
#include "game/ui/Utils.h"

// Deals area damage for a bullet within a single call. AttackEnemy stores the tank and damage,
// sizes the circle and switches the object on, and SearchEnemy then queries the physics world,
// filters the enemies by the flying rules and switches the object off again. OnContactEnter covers
// a contact reported while the tank is set, using the plain stored damage.
MB_REGISTER_COMPONENT(MyBulletRange);

void MyBulletRange::InitCache() {
    _circleRange = GetComponent<engine::CircleArea>();
}

bool MyBulletRange::SplashReaches(const TankInfo& tankinfo, const EnemyTank& enemy) {
    const TANKTYPE type = tankinfo.tankBaseData.tanktype;
    return !(enemy.bFlying() && (type == TANKTYPE::NONE || type == TANKTYPE::ENEMY_TERRIER));
}

std::int32_t MyBulletRange::DamageFor(const TankInfo& tankinfo, const EnemyTank& enemy,
                                      std::int32_t damage) {
    if (tankinfo.tankBaseData.bulletTypeA == BULLET_TYPE::AIR_ADD && enemy.bFlying()) {
        const float skill = CustomUtils::Utils::GetBuffValue(&tankinfo);
        // The fraction is dropped: skill 0.25 on damage 50 adds 12, giving 62.
        damage += static_cast<std::int32_t>(std::trunc(skill * static_cast<float>(damage)));
    }
    return damage;
}

// The radius and the active state come before SearchEnemy, which queries the circle as it stands
// at that moment and skips the query if the circle is not in the world.
void MyBulletRange::AttackEnemy(TankInfo* tankinfo, std::int32_t damage, float range) {
    _tankinfo = tankinfo;
    if (_circleRange == nullptr) {
        InitCache();
    }
    if (_circleRange != nullptr) {
        _circleRange->SetRadius(range);
    }
    GetObject().SetActive(true);
    _damage = damage;
    SearchEnemy();
}

void MyBulletRange::SearchEnemy() {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (_circleRange != nullptr && _circleRange->InWorld() && world != nullptr &&
        _tankinfo != nullptr) {
        const std::vector<engine::TriggerArea*> touching = world->Overlap(*_circleRange);
        for (engine::TriggerArea* area : touching) {
            if (area->GetObject().Tag().find("Enemy") == std::string::npos) {
                continue;
            }
            EnemyTank* enemy = area->GetObject().GetComponent<EnemyTank>();
            if (enemy == nullptr || enemy->isDead() || !SplashReaches(*_tankinfo, *enemy)) {
                continue;
            }
            enemy->Attacked(DamageFor(*_tankinfo, *enemy, _damage), _tankinfo, false);
        }
    }
    // Reached on the skipped query as well, so the splash does not stay on after a shot.
    GetObject().SetActive(false);
}

// Ends the splash after one living enemy, whereas SearchEnemy goes through all it finds.
void MyBulletRange::OnContactEnter(engine::TriggerArea& /*own*/, engine::TriggerArea& other) {
    if (!other.GetObject().CompareTag("Enemy") || _tankinfo == nullptr) {
        return;
    }
    EnemyTank* enemy = other.GetObject().GetComponent<EnemyTank>();
    if (enemy == nullptr || enemy->isDead()) {
        return;
    }
    enemy->Attacked(_damage, _tankinfo, false);
    GetObject().SetActive(false);
}
