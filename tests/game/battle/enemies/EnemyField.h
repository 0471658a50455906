// A small battlefield for the enemy tests: "MainCanvas" with a square loop of four way points
// 200 units apart entered from 100 units below the first, the waves controller with its three
// parents, the damage numbers, a battle controller that finds the path (it finds no HUD or grid
// and goes no further), a monster table of our own and a scratch asset root in front of the
// game's assets. Steps are 1/64 s so that path progress adds up exactly.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/battle/DamageTextController.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"
#include "game/combat/TankInfo.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/ui/Utils.h"
#include "support/EngineTest.h"

namespace enemy_test {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

inline constexpr double kFieldStep = 1.0 / 64.0;

// Monsters of the test table.
inline constexpr int kSlime = 1;   // ground, Hp 100 + 20 per level, speed 1
inline constexpr int kBat = 2;     // flying, Hp 50, speed 1
inline constexpr int kRunner = 3;  // ground, Hp 100, speed 2

class EnemyField : public engine::test::EngineTest {
  protected:
    EnemyField() {
        AddMonster(kSlime, "Slime", 100, 20, 1.0f, false);
        AddMonster(kBat, "Bat", 50, 5, 1.0f, true);
        AddMonster(kRunner, "Runner", 100, 10, 2.0f, false);
        auto* tables = Make("TableController")->AddComponent<TableController>();
        tables->dataTable = &table;
        TableController::instance = tables;

        SceneObject* canvas = Make("MainCanvas");
        SceneObject* way = Make("EnemyWay", canvas);
        const Vec3 points[] = {{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}};
        for (int i = 0; i < 4; ++i) {
            Make("Way" + std::to_string(i), way)->GetTransform().SetLocalPosition(points[i]);
        }
        Make("WayStart", canvas)->GetTransform().SetLocalPosition({0, -100, 0});
        SceneObject* waves = Make("EnemyController", canvas);
        parents = Make("EnemyParents", waves);
        Make("BoomEffectParent", waves);
        ghosts = Make("GhostParent", waves);
        enemies = waves->AddComponent<EnemyController>();
        enemies->_enemyTankTemplate = engine::ObjectTemplate::Load("Templates/Enemy");
        enemies->_enemyGhostTemplate = engine::ObjectTemplate::Load("Templates/EnemyGhost");
        for (int kind = 0; kind < 14; ++kind) {
            enemies->boomEffect.push_back(engine::ObjectTemplate::Load(
                "Templates/Effects/Boom_" + std::string(ConstValue::TankNameArray[kind])));
        }

        numbers = Make("DamageTextCanvas")->AddComponent<DamageTextController>();
        numbers->damageTextTemplate = engine::ObjectTemplate::Load("Templates/DamageText");
        numbers->Init();

        {
            // It logs the HUD and grid it cannot find; only the path matters here.
            engine::ScopedLogCapture quiet;
            GameController::fixedSeed = 1;
            game = Make("GameController")->AddComponent<GameController>();
        }
        enemies->Init();
        Frames(1);  // so the first path step of a spawn sees a whole step
    }
    ~EnemyField() override {
        engine.reset();
        TableController::instance = nullptr;
        GameController::fixedSeed.reset();
        SaveData::invenData.reset();
        CustomUtils::Utils::transCanvas = {};
    }

    void Frames(int count) { engine::test::EngineTest::Frames(count, kFieldStep); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 64.0 + 0.5)); }

    void AddMonster(int index, const std::string& name, int hp, int increase, float speed,
                    bool flying) {
        MonsterData row;
        row.index = index;
        row.Name = name;
        row.Hp = hp;
        row.HP_Increase = increase;
        row.BaseSpeed = speed;
        row.bFlying = flying;
        table.dic_MonsterData.insert_or_assign(index, row);
    }

    /// A fresh enemy from the template, as the waves make one, put on the path.
    EnemyTank* Spawn(int monster = kSlime, int level = 0, int chapter = 1) {
        SceneObject* made = enemies->_enemyTankTemplate->Instantiate(&parents->GetTransform());
        auto* enemy = made->GetComponent<EnemyTank>();
        enemy->InitTank(nullptr);
        enemy->SetTankData(*table.GetEnemies(monster), level, chapter);
        return enemy;
    }

    /// Adds a tank kind to the table and to deck 0 of a fresh inventory at `level` (the selected
    /// deck without a MainController), so that its skill value counts.
    TankBaseData& Kind(int tankindex, BULLET_TYPE kind, float skillFirst, float during,
                       int continuousTime = -1, int level = 1) {
        TankBaseData row;
        row.tankindex = tankindex;
        row.bulletTypeA = kind;
        row.Skill_First = skillFirst;
        row.during = during;
        row.continuousTime = continuousTime;
        row.explosionSound = "-";
        table.dic_TankBaseData.insert_or_assign(tankindex, row);
        SaveData::invenData = std::make_unique<InvenData>();
        std::vector<int>& deck = SaveData::invenData->decklist[0];
        deck.clear();
        for (auto& [index, entry] : SaveData::invenData->tanklist) {
            entry->isGain = true;
            entry->level = level;
            deck.push_back(index);
        }
        return *table.dic_TankBaseData.find(tankindex);
    }
    /// A record of a kind added with Kind, kept for the whole test.
    TankInfo* Record(int tankindex, int uniq) {
        return records
            .emplace_back(std::make_unique<TankInfo>(*table.dic_TankBaseData.find(tankindex), uniq))
            .get();
    }

    /// A tank record of the given kind, kept for the whole test as the grid keeps them.
    TankInfo* Tank(BULLET_TYPE kind, int uniq = 1, int tankindex = 0) {
        TankBaseData row;
        row.tankindex = tankindex;
        row.bulletTypeA = kind;
        row.explosionSound = "-";
        row.continuousTime = -1;
        return records.emplace_back(std::make_unique<TankInfo>(row, uniq)).get();
    }

    /// An atlas of chapter 9 with the twelve walking frames of the slime, a pixel each.
    void WriteWalkingAtlas() const {
        std::string sprites;
        int x = 0;
        for (const char* facing : {"front", "back", "right", "left"}) {
            for (int frame = 1; frame <= 3; ++frame, ++x) {
                sprites += std::string(sprites.empty() ? "" : ", ") + R"({"name": "enemy_Slime_)" +
                           facing + "_" + std::to_string(frame) + R"(", "x": )" +
                           std::to_string(x) + R"(, "y": 0, "w": 1, "h": 1})";
            }
        }
        scratch.WritePng("Atlases/Monsters_chapter9.png", 12, 1, 4,
                         engine::testing::TempAssetRoot::Pattern(12, 1, 4));
        scratch.Write("Atlases/Monsters_chapter9.json",
                      R"({"image": "Monsters_chapter9.png", "sprites": [)" + sprites + "]}");
    }

    [[nodiscard]] static Vec2 At(const EnemyTank* enemy) {
        return enemy->GetTransform().LocalPosition().XY();
    }
    [[nodiscard]] Vec2 WayPoint(int i) const {
        return game->trans_WayPoint()[static_cast<std::size_t>(i)]->LocalPosition().XY();
    }
    /// Damage numbers showing now.
    [[nodiscard]] int NumbersShowing() const {
        int showing = 0;
        for (const DamageText* number : numbers->DamageTextList()) {
            showing += number->bUseingNow() ? 1 : 0;
        }
        return showing;
    }

    engine::PrefsStore& prefs = Give<engine::PrefsStore>();
    engine::testing::TempAssetRoot scratch;
    engine::Resources& resources = Give<engine::Resources>(std::vector<std::filesystem::path>{
        scratch.Path(), MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR});
    DataTable table;
    std::vector<std::unique_ptr<TankInfo>> records;
    SceneObject* parents = nullptr;
    SceneObject* ghosts = nullptr;
    EnemyController* enemies = nullptr;
    DamageTextController* numbers = nullptr;
    GameController* game = nullptr;
};

}  // namespace enemy_test
