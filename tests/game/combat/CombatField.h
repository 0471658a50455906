// A small battlefield for the combat tests: the main camera and "MainCanvas" drawn with it as
// the battle's canvas is (192 canvas units per world unit), with the tank grid (3 rows x 5 columns
// of 180-unit cells around the origin, the free-tank area and the bullet area), a square loop of
// way points around the grid, the enemies' parent in the grid's frame, the drag copy, a battle
// controller that finds the path and the grid (and no HUD, so it goes no further), tank kinds of
// our own and the player's inventory. Steps are 1/64 s so that times add up exactly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxArea.h"
#include "engine/platform/Camera.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/ui/Utils.h"
#include "support/EngineTest.h"

namespace combat_test {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Not kStep: EngineTest's own kStep (1/60 s) would hide it inside the fixture.
inline constexpr double kFrameStep = 1.0 / 64.0;
inline constexpr float kCanvasScale = 1.0f / 192.0f;
inline constexpr float kCell = 180.0f;

// Monsters of the test table.
inline constexpr int kWalker = 1;  // ground, Hp 1000
inline constexpr int kFlyer = 2;   // flying, Hp 1000

/// A tank kind row with neutral figures: no sounds, single target, ground and air.
inline TankBaseData Row(int index, const std::string& name, BULLET_TYPE kind) {
    TankBaseData row;
    row.tankindex = index;
    row.tankName = name;
    row.bulletTypeA = kind;
    row.tanktype = TANKTYPE::ENEMY_FLY;
    row.PriorityTargetB = E_PRIORITY_TARGET::NONE;
    row.SearchingTarget = SERCHING_TARGET::KEEP_SEARCHING;
    row.baseAttack = 100;
    row.baseRange = 400;
    row.baseSpeed = 2500;  // an interval of 2.884058 s at level 1
    row.continuousTime = -1;
    row.fire_sound = "none";
    row.explosionSound = "-";
    return row;
}

class CombatField : public engine::test::EngineTest {
  protected:
    CombatField() {
        table.dic_MonsterData.insert_or_assign(kWalker, Monster(kWalker, "Slime", false));
        table.dic_MonsterData.insert_or_assign(kFlyer, Monster(kFlyer, "Bat", true));
        auto* tables = Make("TableController")->AddComponent<TableController>();
        tables->dataTable = &table;
        TableController::instance = tables;

        SceneObject* cameraObject = Make("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        canvas = MakeCanvas("MainCanvas");
        area = Make("TankArea", canvas, false);
        SceneObject* gridObject = Make("TankGrid", area);
        auto* gridRect = gridObject->AddComponent<engine::LayoutRect>();
        gridRect->SetSizeDelta({5 * kCell, 3 * kCell});
        grid = gridObject->AddComponent<engine::GridLayout>();
        grid->SetCellSize({kCell, kCell});
        grid->SetStartAxis(engine::GridAxis::Vertical);
        grid->SetConstraint(engine::GridConstraint::FixedRowCount);
        grid->SetConstraintCount(3);
        Make("FreeTankArea", area)->GetTransform().SetLocalPosition({0, -4000, 0});
        Make("BulletArea", area);
        tanks = area->AddComponent<MyTankController>();
        tanks->rowCount = 3;
        tanks->columnCount = 5;
        tanks->TankBlockTemplate = engine::ObjectTemplate::Load("Templates/TankBlock");
        tanks->TankTemplate = engine::ObjectTemplate::Load("Templates/MyTankParent");
        tanks->MyBullet = engine::ObjectTemplate::Load("Templates/MyBullet");
        tanks->laserMover = engine::ObjectTemplate::Load("Templates/LaserMover");
        area->SetActive(true);

        SceneObject* way = Make("EnemyWay", canvas);
        for (int i = 0; i < 4; ++i) {
            Make("Way" + std::to_string(i), way)->GetTransform().SetLocalPosition(kWay[i]);
        }
        Make("WayStart", canvas)->GetTransform().SetLocalPosition(kWayStart);
        enemyParent = Make("EnemyParents", Make("EnemyController", canvas));
        enemyTemplate = engine::ObjectTemplate::Load("Templates/Enemy");

        SceneObject* dragCanvas = MakeCanvas("TankDragCanvas");
        SceneObject* copy = tanks->TankTemplate->Instantiate(&dragCanvas->GetTransform());
        copy->SetName("DuplicateTank");
        copy->SetActive(false);

        {
            // It logs the HUD it cannot find; the path and the grid are what it is for here.
            engine::ScopedLogCapture quiet;
            GameController::fixedSeed = 1;
            game = Make("GameController")->AddComponent<GameController>();
        }
        tanks->Init();
        Frames(1);
    }
    ~CombatField() override {
        engine.reset();
        SaveData::invenData.reset();
        TableController::instance = nullptr;
        GameController::fixedSeed.reset();
        CustomUtils::Utils::transCanvas = {};
        engine::ObjectTemplate::ClearCache();
    }

    /// A root canvas drawn with the main camera at 1080 x 1920, as the battle's canvases are.
    SceneObject* MakeCanvas(const std::string& name) {
        SceneObject* object = Make(name);
        object->AddComponent<engine::LayoutRect>()->SetSizeDelta({1080, 1920});
        object->AddComponent<engine::CanvasScaler>();
        auto* made = object->AddComponent<engine::Canvas>();
        made->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
        made->SetWorldCamera(camera);
        made->Refresh();
        return object;
    }

    void Frames(int count) { engine::test::EngineTest::Frames(count, kFrameStep); }
    /// Runs whole frames for `seconds` of 1/64 s steps.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 64.0 + 0.5)); }

    static MonsterData Monster(int index, const std::string& name, bool flying) {
        MonsterData row;
        row.index = index;
        row.Name = name;
        row.Hp = 1000;
        row.BaseSpeed = 1.0f;
        row.bFlying = flying;
        return row;
    }

    /// Adds tank kinds to the table, then builds the player's inventory: every kind owned at
    /// `level` and deck 0 holding them all (the selected deck without a MainController).
    void UseKinds(const std::vector<TankBaseData>& rows, int level = 1) {
        for (const TankBaseData& row : rows) {
            table.dic_TankBaseData.insert_or_assign(row.tankindex, row);
        }
        SaveData::invenData = std::make_unique<InvenData>();
        std::vector<int>& deck = SaveData::invenData->decklist[0];
        deck.clear();
        for (auto& [kind, entry] : SaveData::invenData->tanklist) {
            entry->isGain = true;
            entry->level = level;
            deck.push_back(kind);
        }
    }
    void SetLevel(int kind, int level) {
        (*SaveData::invenData->tanklist.find(kind))->level = level;
    }

    /// A tank record kept for the whole test, as the grid keeps its records.
    TankInfo* Record(int kind, int uniq = 100) {
        return records
            .emplace_back(std::make_unique<TankInfo>(*table.dic_TankBaseData.find(kind), uniq))
            .get();
    }

    /// A holder from the template set up with a new record of `kind` and placed in cell
    /// (column, row) through the grid (neighbour buffs spread, attack started).
    MyTankParent* Place(int kind, int column, int row, int uniq = 0) {
        static int nextUniq = 1000;
        SceneObject* made = tanks->TankTemplate->Instantiate(tanks->freeTankArea());
        auto* holder = made->GetComponent<MyTankParent>();
        holder->InitCache();
        holder->SetTankData(Record(kind, uniq != 0 ? uniq : ++nextUniq));
        tanks->InputTank(tanks->GetTankBlock(column, row), holder);
        return holder;
    }
    static MyTank* Body(MyTankParent* holder) { return holder->myTankBody(); }

    /// The world position of cell (column, row)'s centre.
    [[nodiscard]] Vec3 CellWorld(int column, int row) const {
        return tanks->GetTankBlock(column, row)->GetTransform().Position();
    }
    /// A point of the grid's (and the enemies') frame in world units.
    [[nodiscard]] Vec3 World(Vec2 local) const {
        return enemyParent->GetTransform().TransformPoint(Vec3(local));
    }

    /// An enemy from the game's template, put on the path and then held still at `at` (local
    /// units of the enemies' frame) unless `walking`.
    EnemyTank* Spawn(Vec2 at, int monster = kWalker, bool walking = false) {
        SceneObject* made = enemyTemplate->Instantiate(&enemyParent->GetTransform());
        auto* enemy = made->GetComponent<EnemyTank>();
        enemy->InitTank(nullptr);
        enemy->SetTankData(*table.dic_MonsterData.find(monster), 0, 1);
        if (!walking) {
            enemy->StopTask("CoFollowtheWay");
            enemy->GetTransform().SetLocalPosition(Vec3(at));
        }
        return enemy;
    }
    /// Moves a held enemy.
    static void MoveTo(EnemyTank* enemy, Vec2 at) {
        enemy->GetTransform().SetLocalPosition(Vec3(at));
    }
    static float Lost(const EnemyTank* enemy) { return 1000.0f - enemy->CurrentHP(); }

    // A square loop around the grid, entered from below its first corner.
    static constexpr Vec3 kWay[4] = {
        {-700, -450, 0}, {700, -450, 0}, {700, 450, 0}, {-700, 450, 0}};
    static constexpr Vec3 kWayStart{-700, -900, 0};

    engine::ScopedPrefs prefs;
    DataTable table;
    std::vector<std::unique_ptr<TankInfo>> records;
    engine::Camera* camera = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* area = nullptr;
    SceneObject* enemyParent = nullptr;
    engine::GridLayout* grid = nullptr;
    MyTankController* tanks = nullptr;
    GameController* game = nullptr;
    std::shared_ptr<const engine::ObjectTemplate> enemyTemplate;
};

}  // namespace combat_test
