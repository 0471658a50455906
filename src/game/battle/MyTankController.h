// The player's battlefield: the grid of cells, buying tanks into random free cells, refunds,
// reinforcements, neighbour buffs, drag-and-drop resolution, and the pools of bullets, effects
// and laser movers the tanks use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Weak.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/data/BaseController.h"

namespace engine {
class GridLayout;
class SceneObject;
class Transform;
}  // namespace engine
class EnemyTank;
class MyBullet;
class MyTank;
class MyTankParent;
class TankBlock;
struct TankBaseData;
struct TankInfo;

class MyTankController : public BaseController {
  public:
    using Template = std::shared_ptr<const engine::ObjectTemplate>;

    /// The grid controller of the battle scene, set by Init.
    static inline MyTankController* instance = nullptr;

    /// A tank was pressed (nullptr after a merge: nothing selected).
    engine::Action<MyTank*> Del_TankSelected;
    /// Two tanks of this table index became one.
    engine::Action<int> Del_TankMerge;

    // Set in the scene.
    int rowCount = 0;
    int columnCount = 0;
    Template TankBlockTemplate;
    Template TankTemplate;
    Template MyBullet;  // the bullet template (the class is ::MyBullet)
    Template laserMover;

    /// Every laser mover made so far.
    std::vector<engine::SceneObject*> laserMoverList;
    /// The parent of pooled bullets and effects ("BulletArea" under this object).
    engine::Transform* bulletArea = nullptr;

    MyTankController();
    ~MyTankController() override;

    void Init() override;
    void InitCache() override;

    /// A new tank of that table index in a random free cell; nothing when the grid is full.
    void CreateMyTank(int tableindex);
    /// Takes that tank off the grid (nothing for nullptr or a tank not on the grid).
    void RemoveMyTank(MyTank* del_tank);
    /// Occupied cells x REFUND_AMOUNT.
    [[nodiscard]] std::int32_t RefundAllMyTank() const;
    void RemoveSelectImage();
    /// Every tank of that table index takes its new attack figures.
    void OnEventTankReinforce(int tankIndex);
    /// Every tank aiming at the dead enemy searches again.
    void EnemyTankDead(EnemyTank* deadEnemyTank);

    /// A free bullet under the bullet area, or a new one from the template (nullptr without).
    [[nodiscard]] ::MyBullet* GetNextBullet();
    /// The first object under the bullet area whose name contains `name`, else a new one from
    /// the template at `stringPath` (no parent); nullptr when that cannot be loaded.
    [[nodiscard]] engine::SceneObject* GetRecycleBulletEffect(std::string_view name,
                                                              std::string_view stringPath);
    /// A finished laser mover moved under `parent`, or a new one made there.
    [[nodiscard]] engine::SceneObject* GetLaserMoverObject(engine::Transform* parent);

    /// Clears the grid: every holder stopped and parked, every bullet hidden, numbers from 1.
    engine::FrameTask ResetGame();

    /// Places a holder in a cell and spreads the neighbour buffs again.
    void InputTank(TankBlock* block, MyTankParent* newTank);

    // The cells' handlers.
    void OnEventSelectTank(MyTankParent* tank);
    void MoveNearestPlaceStart(engine::Transform* tankBlock, MyTankParent* moveTank);
    void MoveNearestPlaceFinish(TankBlock* moveTankBlock);
    /// While a tank is dragged with its copy at `dropAt` (world): the cell a release there
    /// would drop on, when it holds a tank the dragged one merges with, shows the tank the merge
    /// makes (the next level's badge and look, and its range) until the copy moves away or is
    /// released. Any other cell shows nothing.
    void PreviewMergeAt(engine::Vec3 dropAt);
    /// The tank showing the merge preview now, or nullptr.
    [[nodiscard]] MyTank* previewTarget() const { return _previewTarget; }

    /// True when some cell is empty (a purchase can be placed).
    [[nodiscard]] bool HasEmptyBlock() const;
    /// The cell at (column, row), or nullptr outside the grid.
    [[nodiscard]] TankBlock* GetTankBlock(int column, int row) const;
    /// The cells around (column, row) in the buff order; cells outside the grid left out.
    [[nodiscard]] std::vector<TankBlock*> GetAroundBlocks(int column, int row) const;
    /// Every cell, column by column.
    [[nodiscard]] std::vector<TankBlock*> AllBlocks() const;
    [[nodiscard]] MyTankParent* duplicateTank() const { return _duplicateTank; }
    [[nodiscard]] engine::Transform* freeTankArea() const { return _freeTankArea; }
    [[nodiscard]] std::int32_t tankUniqIndex() const { return _tankUniqIndex; }
    /// How many tank records the grid holds (made in this attempt or kept for reuse).
    [[nodiscard]] std::size_t tankRecordCount() const { return _tankInfos.size(); }

  protected:
    void OnDestroy() override;

  private:
    void InitArea();
    /// Every buff tank on the grid sends its neighbour list again.
    void SpreadBuffs();
    [[nodiscard]] TankBlock* FindBlockOf(const MyTank& tank) const;
    /// The tanks of every full cell, column by column.
    [[nodiscard]] std::vector<MyTank*> TanksOnGrid() const;
    /// The cell nearest to `dropAt`: where a release there drops.
    [[nodiscard]] TankBlock* NearestBlock(engine::Vec3 dropAt) const;
    /// `tank` merges with the dragged one: the same kind and level, below the last level.
    [[nodiscard]] bool MergesWithDragged(const MyTank& tank) const;
    /// Shows `tank` at its own level again (no preview).
    void EndPreview();

    engine::GridLayout* _grid = nullptr;
    std::vector<std::vector<TankBlock*>> _tankArray;  // [column][row]
    engine::Transform* _freeTankArea = nullptr;
    MyTankParent* _duplicateTank = nullptr;
    MyTank* _draggedTank = nullptr;    // the tank being dragged, while its copy is lifted
    MyTank* _previewTarget = nullptr;  // the tank showing what the merge would make
    std::int32_t _tankUniqIndex = 0;
    /// The next tank record of this attempt, filled from `row` with the current unique number.
    [[nodiscard]] TankInfo* NextTankRecord(const TankBaseData& row);

    // Every tank record made in this scene, kept for its whole life (see TankInfo.h). The first
    // _tankInfosInUse belong to the attempt in play; a reset hands them all out again, so a
    // replayed battle reuses the records of the one before instead of adding to them.
    std::vector<std::unique_ptr<TankInfo>> _tankInfos;
    std::size_t _tankInfosInUse = 0;
};
