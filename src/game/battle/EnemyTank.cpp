// The enemy unit: spawning onto the path, walking the loop, hits, death and debuff handlers.
#include "game/battle/EnemyTank.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxArea.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "game/app/SoundController.h"
#include "game/battle/BattleReport.h"
#include "game/battle/GameController.h"
#include "game/combat/DebuffAttack.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankSkillValue.h"
#include "game/ui/Utils.h"

// Drives one enemy from spawn to death. InitTank and then SetTankData prepare a new or reused
// object, and SetTankData starts the walking task, which covers a fraction of the current stretch
// each frame and loops round the way points. Attacked takes hits and debuff ticks, reports damage
// and kills, and files one debuff per attacking tank; the debuffs call back to change the speed or
// deal more damage. Both sides meet in tempSpeed: SetMoveSpeed derives it from base speed, stretch
// length, slows and stops, and the walk reads it each frame.
MB_REGISTER_COMPONENT(EnemyTank);

namespace {

engine::Vec2 LocalXY(const engine::Transform* t) {
    return t->LocalPosition().XY();
}

// The point `t` of the way from `from` to `to`; exactly `to` once t reaches 1, so that the arrival
// test (distance 0) holds whatever the rounding of the interpolation.
engine::Vec2 Interpolate(engine::Vec2 from, engine::Vec2 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) {
        return to;
    }
    return from + (to - from) * t;
}

// The walking frames' names of one facing.
std::array<std::string, 3> FrameNames(const std::string& monster, const char* facing) {
    std::array<std::string, 3> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Frame numbers in the atlas start at 1: index 0 of a monster "A" facing left is
        // "enemy_A_left_1".
        names[i] = "enemy_" + monster + "_" + facing + "_" + std::to_string(i + 1);
    }
    return names;
}

// These two kinds act on speed and are dropped from the map when they end; other kinds deal damage
// and stay filed.
bool IsStopOrSlow(BULLET_TYPE kind) {
    return kind == BULLET_TYPE::MOVE_DECREASE || kind == BULLET_TYPE::RIGIDSHOT;
}

}  // namespace

void EnemyTank::InitTank(TankInfo* tankinfo) {
    TankBase::InitTank(tankinfo);
    engine::Transform* bar = GetTransform().Find("HpBarBG/HpBar");
    _hpBar = bar != nullptr ? bar->GetObject().GetComponent<engine::Image>() : nullptr;
    if (_hpBar == nullptr) {
        engine::Log::Warning("EnemyTank: '" + GetObject().Path() +
                             "' has no \"HpBarBG/HpBar\" image");
    }
}

// Must undo everything an earlier life left on a pooled object: health, position, picture, bar,
// debuffs and speed factors. The atlas and frame names have to be set before PlaceHpBar, which
// measures those sprites.
void EnemyTank::SetTankData(const MonsterData& monsterInfo, int level, int chapterNum) {
    _monsterInfo = monsterInfo;
    _isDead = false;
    // Hp 100 with HP_Increase 20 gives 160 at level 3; level 0 leaves the plain Hp.
    _myOriginHP = static_cast<float>(_monsterInfo.Hp + level * _monsterInfo.HP_Increase);
    _myHP = _myOriginHP;

    GameController* game = GameController::instance;
    if (game != nullptr && game->tras_WayStart() != nullptr) {
        GetTransform().SetLocalPosition(game->tras_WayStart()->LocalPosition());
    } else {
        engine::Log::Warning("EnemyTank: no way start for '" + GetObject().Path() + "'");
    }

    _monsterAtlas =
        engine::Resources::Instance().LoadAtlas("Monsters_chapter" + std::to_string(chapterNum));
    _frontMoveArray = FrameNames(_monsterInfo.Name, "front");
    _backMoveArray = FrameNames(_monsterInfo.Name, "back");
    _rightMoveArray = FrameNames(_monsterInfo.Name, "right");
    _leftMoveArray = FrameNames(_monsterInfo.Name, "left");

    // A flying enemy is lifted only in its picture, hit box and bar; its own position stays on the
    // road, so the walk needs no special case.
    const float lift = _monsterInfo.bFlying ? static_cast<float>(flyingY) : 0.0f;
    if (_tankImage != nullptr) {
        _tankImage->GetTransform().SetLocalPosition({0, lift, 0});
        _tankImage->GetTransform().SetLocalScale(engine::Vec3::One());
    }
    if (auto* box = GetComponent<engine::BoxArea>()) {
        box->SetOffset({0, lift});
    }
    if (_hpBar != nullptr) {
        _hpBar->SetFillAmount(1);
    }
    PlaceHpBar(lift);

    // Debuffs of an earlier life (a removal does not end them) go before the map is renewed.
    RemoveDebuffs();
    moveDecreseDebuffValue = 0;
    distanceRatio = 1;

    GetObject().SetActive(true);
    _coFollowtheWay = StartTask("CoFollowtheWay", CoFollowtheWay());
}

void EnemyTank::PlaceHpBar(float lift) {
    engine::Transform* bar = GetTransform().Find("HpBarBG");
    const engine::LayoutRect* barRect =
        bar != nullptr ? engine::LayoutRect::Of(bar->GetObject()) : nullptr;
    const engine::LayoutRect* picture =
        _tankImage != nullptr ? engine::LayoutRect::Of(_tankImage->GetObject()) : nullptr;
    if (barRect == nullptr || picture == nullptr || _monsterAtlas == nullptr) {
        return;  // the bar stays where the template has it
    }
    // The highest top of any walking frame, in the picture's units (its box shows the whole
    // sprite, its pivot in the middle).
    float top = -1e9f;
    // All four facings are measured so that one bar height fits every frame and the bar does not
    // jump at a turn.
    for (const auto* frames :
         {&_frontMoveArray, &_backMoveArray, &_rightMoveArray, &_leftMoveArray}) {
        for (const std::string& name : *frames) {
            const auto sprite = _monsterAtlas->GetSprite(name);
            if (sprite == nullptr || sprite->Height() <= 0) {
                continue;
            }
            const float unitsPerPixel = picture->Size().y / static_cast<float>(sprite->Height());
            // For a picture 100 units high with its pivot at 0.5, a sprite 50 pixels high has 2
            // units per pixel. If OpaqueTop is 10, the visible top lies at 50 - 20 = 30.
            top = std::max(top, picture->Size().y * (1 - picture->Pivot().y) -
                                    static_cast<float>(sprite->OpaqueTop()) * unitsPerPixel);
        }
    }
    // Still at the start value, so no walking frame was found and the bar keeps its place.
    if (top < -1e8f) {
        return;
    }
    const engine::Vec3 at = bar->LocalPosition();
    // Half the bar's height is added because y places its middle. With a lift of 40, a top of 30
    // and a bar 10 high, y is 75 plus kHpBarGap.
    bar->SetLocalPosition({at.x, lift + top + kHpBarGap + barRect->Size().y * 0.5f, at.z});
}

void EnemyTank::SetMoveSpeed() {
    // A running stop holds the enemy whatever else changes; a slow only scales the speed.
    if (IsStopped()) {
        tempSpeed = 0;
        return;
    }
    tempSpeed = _monsterInfo.BaseSpeed * distanceRatio;
    if (tempSpeed > 0 && moveDecreseDebuffValue > 0) {
        // The slow is a share of the speed: base speed 2 on a stretch with ratio 0.5 gives 1, and
        // a slow of 0.3 leaves 0.7. A share above 1 ends at 0, never walking backwards.
        tempSpeed -= tempSpeed * moveDecreseDebuffValue;
        tempSpeed = std::max(tempSpeed, 0.0f);
    }
}

bool EnemyTank::IsStopped() const {
    for (const auto& [key, debuff] : _dic_Debuff) {
        // A stop counts only while its bInitValue is set; merely being filed in the map does not
        // hold the enemy.
        if (debuff->DebuffType() == BULLET_TYPE::RIGIDSHOT && debuff->bInitValue) {
            return true;
        }
    }
    return false;
}

// Gives -1 on the way from the start to point 0, although the field already holds 0. Callers can
// thus tell that stretch from the later ones that close the loop at point 0.
int EnemyTank::nextWayindex() const {
    return _onFirstStretch ? -1 : _nextWayindex;
}

engine::FrameTask EnemyTank::CoFollowtheWay() {
    GameController* game = GameController::instance;
    if (game == nullptr || game->tras_WayStart() == nullptr || game->trans_WayPoint().empty()) {
        engine::Log::Warning("EnemyTank: '" + GetObject().Path() + "' has no path to walk");
        co_return;
    }
    const std::vector<engine::Transform*>& way = game->trans_WayPoint();
    // Every slot is checked up front because the loop below uses the points without a null test.
    for (std::size_t i = 0; i < way.size(); ++i) {
        if (way[i] == nullptr) {
            engine::Log::Warning("EnemyTank: way point slot " + std::to_string(i) +
                                 " of \"EnemyWay\" is empty");
            co_return;
        }
    }
    const std::size_t n = way.size();

    _nowWay = game->tras_WayStart();
    _onFirstStretch = true;
    std::size_t segment = 0;
    float progress = 0;
    _nextWayindex = 0;
    SetMoveSpeed();
    // The length of the first stretch is the measure for all later ones; it is taken before the
    // enemy moves.
    const float reference =
        engine::Vec2::Distance(GetTransform().LocalPosition().XY(), LocalXY(way[0]));
    float lastAngle = -1;
    TOWARD facing = TOWARD::LEFT;
    // Starts full so that the first moving step sets a sprite at once instead of showing the old
    // picture for a while.
    float frameTimer = ANIMATION_FRAME_TIME;
    std::size_t frame = 0;

    while (true) {
        // While paused or stopped, position, facing and animation all hold, but the task keeps
        // running and goes on from the same progress.
        if (!game->bPause && tempSpeed != 0) {
            const float dt = engine::Time::Delta();
            // Progress is the share of the stretch covered, not a distance: at a tempSpeed of 1 a
            // stretch takes 2 s, whatever its length.
            progress += dt * tempSpeed * 0.5f;
            const engine::Vec2 end = LocalXY(way[segment]);
            const engine::Vec2 at = Interpolate(LocalXY(_nowWay), end, progress);
            GetTransform().SetLocalPosition({at.x, at.y, 0});

            if (engine::Vec2::Distance(at, end) == 0) {
                progress = 0;
                _nowWay = way[segment];
                _onFirstStretch = false;
                // With 4 points the targets run 0, 1, 2, 3, 0 and so on; the way start is not
                // visited again.
                segment = (segment + 1) % n;
                _nextWayindex = static_cast<std::int32_t>(segment);
                const float length = engine::Vec2::Distance(at, LocalXY(way[segment]));
                // A way point on top of the last one is passed in the next step at any speed;
                // dividing by its zero length would make the speed infinite.
                if (length > 0) {
                    // Keeps the ground speed even. With a first stretch of 200 units and a next
                    // one of 400, the ratio 0.5 doubles the time from 2 s to 4 s at base speed 1,
                    // so both run at 100 units per second.
                    distanceRatio = reference / length;
                }
                SetMoveSpeed();
            }

            // Points from the target back to the last point, against the walk. On arrival both
            // ends have just been replaced, so the new direction is found in the same step.
            const engine::Vec2 v = LocalXY(_nowWay) - LocalXY(way[segment]);
            const float angle = std::atan2(v.x, v.y) * 57.29578f;
            if (angle != lastAngle) {
                lastAngle = angle;
                facing = GetTowerd(angle);
            }

            frameTimer += dt;
            if (frameTimer >= ANIMATION_FRAME_TIME) {
                frameTimer = 0;
                const std::array<std::string, 3>* names = &_frontMoveArray;
                switch (facing) {
                    case TOWARD::LEFT:
                        names = &_leftMoveArray;
                        break;
                    // BACK and FRONT are crossed with the frame sets while LEFT and RIGHT are not,
                    // because the angle was taken from the reversed direction; change the two
                    // together.
                    case TOWARD::BACK:
                        names = &_frontMoveArray;
                        break;
                    case TOWARD::RIGHT:
                        names = &_rightMoveArray;
                        break;
                    case TOWARD::FRONT:
                        names = &_backMoveArray;
                        break;
                }
                if (_monsterAtlas != nullptr && _tankImage != nullptr) {
                    if (auto sprite = _monsterAtlas->GetSprite((*names)[frame])) {
                        _tankImage->SetSprite(std::move(sprite));
                    }
                }
                frame = (frame + 1) % names->size();
            }
        }
        co_await engine::NextFrame();
    }
}

// Takes direct hits and debuff ticks alike; bDebuffAtack marks a tick, which must not start a
// debuff of its own.
void EnemyTank::Attacked(int damage, TankInfo* tankinfo, bool bDebuffAtack) {
    // Reserved for removal, as used by ResetGame: no damage or kill is reported and no handler
    // runs. It stands before the _isDead test, so it also works on a dead enemy.
    if (damage == -1) {
        _myHP = 0;
        _isDead = true;
        RemoveDebuffs();
        GetObject().SetActive(false);
        if (_hpBar != nullptr) {
            _hpBar->SetFillAmount(0);
        }
        return;
    }
    if (_isDead) {
        return;
    }
    TankBase::Attacked(damage, tankinfo, bDebuffAtack);
    // Only health that was really there is reported: a hit of 50 on 30 health adds 30. This has to
    // come before the subtraction.
    BattleReport::Current().AddDamage(
        tankinfo, static_cast<std::int64_t>(std::min(static_cast<float>(damage), _myHP)));
    _myHP -= static_cast<float>(damage);

    if (tankinfo != nullptr) {
        if (tankinfo->tankBaseData.explosionSound != "-") {
            SoundController::Instance()->PlayTankSound(
                "Sound/Effect/BulletFire/" + tankinfo->tankBaseData.explosionSound, 0);
        }
        Del_Attacked(this, tankinfo->tankBaseData.tankindex);
    }

    if (_myHP <= 0) {
        // The walk ends and _isDead is set before the handler runs, so a further hit raised from
        // there is ignored.
        _coFollowtheWay.Stop();
        _isDead = true;
        BattleReport::Current().AddKill(tankinfo);
        Del_EnemyDie(this);
    } else if (!bDebuffAtack && tankinfo != nullptr) {
        switch (tankinfo->tankBaseData.bulletTypeA) {
            case BULLET_TYPE::MOVE_DECREASE:
            case BULLET_TYPE::CONTINUOUS:
                ApplyDebuff(damage, tankinfo);
                break;
            case BULLET_TYPE::RIGIDSHOT: {
                const int draw = engine::Random::Global().Range(0, 101);
                const double chance =
                    100.0 * static_cast<double>(CustomUtils::Utils::GetBuffValue(tankinfo));
                // A buff value of 0.25 makes the chance 25, and a draw up to and including 25
                // applies the stop. Fractions of a percent are cut off.
                if (draw <= static_cast<int>(chance)) {
                    ApplyDebuff(damage, tankinfo);
                }
                break;
            }
            default:
                break;
        }
    }

    if (_hpBar != nullptr && _myOriginHP > 0) {
        _hpBar->SetFillAmount(_myHP / _myOriginHP);
    }
}

void EnemyTank::ApplyDebuff(int damage, TankInfo* tankinfo) {
    const std::int32_t giver = tankinfo->tankUniqIndex;
    DebuffAttack* debuff = nullptr;
    // Debuffs are filed by the attacking tank, so a repeated hit restarts that tank's own debuff,
    // while hits from different tanks run side by side.
    if (DebuffAttack** filed = _dic_Debuff.find(giver)) {
        debuff = *filed;
    } else {
        debuff = GetObject().AddComponent<DebuffAttack>();
        debuff->Init();
        _dic_Debuff.insert(giver, debuff);
    }
    const BULLET_TYPE kind = tankinfo->tankBaseData.bulletTypeA;
    // The kind is captured with the callbacks, so a debuff ends by the rules of the hit that
    // started it.
    debuff->ResetDebuff(
        tankinfo, [this, giver, kind] { OnDebuffFinish(giver, kind); },
        [this, damage, tankinfo, kind] { OnDebuffDamage(damage, tankinfo, kind); });
}

void EnemyTank::OnDebuffDamage(int damage, TankInfo* tankinfo, BULLET_TYPE kind) {
    switch (kind) {
        case BULLET_TYPE::MOVE_DECREASE:
            // Skill_First is a percentage: 30 becomes 0.3. The value replaces that of an earlier
            // slow, so slows from several tanks do not add up.
            moveDecreseDebuffValue = tankinfo->tankBaseData.Skill_First * 0.01f;
            SetMoveSpeed();
            break;
        case BULLET_TYPE::RIGIDSHOT:
            // Set directly, so the halt does not depend on bInitValue being set already at this
            // call.
            tempSpeed = 0;
            break;
        default:
            Attacked(damage, tankinfo, true);
            break;
    }
}

void EnemyTank::OnDebuffFinish(std::int32_t giver, BULLET_TYPE kind) {
    if (!IsStopOrSlow(kind)) {
        return;  // a damage-over-time debuff stays filed for the giver's next hit
    }
    if (DebuffAttack** filed = _dic_Debuff.find(giver)) {
        engine::Component::Destroy(*filed);
        // The ended debuff must leave the map first, or the search for other slows and the stop
        // test in SetMoveSpeed could still find it.
        _dic_Debuff.erase(giver);
    }
    // A slow's end lifts the slow once no other slow remains; a stop's end leaves any slow as
    // it is. Either way the speed follows what is still running (another stop holds it at 0).
    if (kind == BULLET_TYPE::MOVE_DECREASE) {
        const bool slowLeft =
            std::any_of(_dic_Debuff.begin(), _dic_Debuff.end(), [](const auto& filed) {
                return filed.second->DebuffType() == BULLET_TYPE::MOVE_DECREASE;
            });
        if (!slowLeft) {
            moveDecreseDebuffValue = 0;
        }
    }
    SetMoveSpeed();
}

void EnemyTank::RemoveDebuffs() {
    for (const auto& [key, debuff] : _dic_Debuff) {
        // Tasks are stopped before the component is destroyed so that no tick or finish calls back
        // into this enemy. Speed and slow value are left alone; SetTankData renews them.
        debuff->StopAllTasks();
        engine::Component::Destroy(debuff);
    }
    _dic_Debuff.clear();
}

// Does not set _isDead, which Attacked has done before; the object is only switched off and waits
// in the pool for SpawnEnemy.
void EnemyTank::SetDead() {
    RemoveDebuffs();
    GetObject().SetActive(false);
}
