// The tank grid: cells, purchases into random free cells, refunds, reinforcements, neighbour
// buffs, the drop of a dragged tank, the pools of bullets, effects and laser movers, and reset.
#include "game/battle/MyTankController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Text.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/combat/LaserTankMover.h"
#include "game/combat/MyBullet.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankRankLook.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/ui/Utils.h"

// Runs the player's tank grid: cells hold tank holders, and a holder's body points to a TankInfo
// record owned here. InitCache finds the scene objects and sizes the cell array before InitArea
// fills it with cells, whose callbacks lead back into the drag methods. A purchase takes a holder
// parked in the free tank area, or makes one, gives it a record and puts it in a cell; removal,
// merging and reset park holders there again. A drag runs from MoveNearestPlaceStart through
// PreviewMergeAt to MoveNearestPlaceFinish, sharing the dragged tank and the preview target.
// ResetGame spans frames and ends by restarting the tank numbers and records.
MB_REGISTER_COMPONENT(MyTankController, [](engine::ComponentFields<MyTankController>& f) {
    f.Add("rowCount", &MyTankController::rowCount)
        .Add("columnCount", &MyTankController::columnCount)
        .Add("TankBlockTemplate", &MyTankController::TankBlockTemplate)
        .Add("TankTemplate", &MyTankController::TankTemplate)
        .Add("MyBullet", &MyTankController::MyBullet)
        .Add("laserMover", &MyTankController::laserMover);
});

namespace {

// Starting value for the search in NearestBlock. The comparison there is strict, so a cell this
// far from the drop point or farther is not chosen.
constexpr float kNoCellDistance = 10000.0f;

/// The tank's holder shows merge level `level` (from 0): its look and its badge number.
void ShowMergeLevel(MyTank& tank, int level) {
    // The look and the badge belong to the holder, the parent of the tank body, so a body without
    // a parent shows nothing. Levels count from 0 but the badge from 1: level 2 is written as "3".
    engine::Transform* holder = tank.GetTransform().Parent();
    if (holder == nullptr) {
        return;
    }
    TankRankLook::Show(*holder, level);
    if (engine::Transform* label = holder->Find("ClassBG/TankClass")) {
        if (auto* text = label->GetObject().GetComponent<engine::Text>()) {
            text->SetText(std::to_string(level + 1));
        }
    }
}

}  // namespace

MyTankController::MyTankController() = default;
MyTankController::~MyTankController() = default;

void MyTankController::OnDestroy() {
    // Cleared just when it still points here, so destroying an old controller does not wipe the
    // pointer set by a newer one.
    if (instance == this) {
        instance = nullptr;
    }
}

void MyTankController::Init() {
    BaseController::Init();
    instance = this;
    // InitArea uses the grid and the array that InitCache prepares, so InitCache must have run by
    // now. Without a cell template or with a zero count the grid stays without cells, and the
    // loops over AllBlocks then do nothing.
    if (TankBlockTemplate != nullptr && rowCount > 0 && columnCount > 0) {
        InitArea();
    }
}

void MyTankController::InitCache() {
    engine::Transform* canvas = CustomUtils::Utils::GetTankCanvasTrans();
    engine::Transform* grid = CustomUtils::Utils::GetChildByPath(canvas, {"TankArea", "TankGrid"});
    _grid = grid != nullptr ? grid->GetObject().GetComponent<engine::GridLayout>() : nullptr;
    // The outer index is the column, the inner one the row: 5 columns and 3 rows give 5 vectors of
    // 3 null cells. Negative counts are raised to 0 first, because the cast to an unsigned size
    // would turn them into huge ones.
    _tankArray.assign(static_cast<std::size_t>(std::max(columnCount, 0)),
                      std::vector<TankBlock*>(static_cast<std::size_t>(std::max(rowCount, 0))));
    bulletArea = GetTransform().Find("BulletArea");
    _freeTankArea = CustomUtils::Utils::GetChildByPath(canvas, {"TankArea", "FreeTankArea"});
    engine::Canvas* dragCanvas =
        CustomUtils::Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::TankDragCanvas);
    engine::Transform* duplicate = CustomUtils::Utils::GetChildByPath(
        dragCanvas != nullptr ? &dragCanvas->GetTransform() : nullptr, {"DuplicateTank"});
    _duplicateTank =
        duplicate != nullptr ? duplicate->GetObject().GetComponent<MyTankParent>() : nullptr;
    if (_duplicateTank != nullptr) {
        _duplicateTank->InitCache();
        _duplicateTank->SetDuplicateTank(true);
    }
    // The chain stops at the first missing object, so one log entry may hide further gaps. The
    // error does not stop the setup; the pointers stay null and later methods have to cope with
    // that.
    const char* missing = _grid == nullptr            ? "MainCanvas/TankArea/TankGrid (grid layout)"
                          : bulletArea == nullptr     ? "TankArea/BulletArea"
                          : _freeTankArea == nullptr  ? "MainCanvas/TankArea/FreeTankArea"
                          : _duplicateTank == nullptr ? "TankDragCanvas/DuplicateTank (holder)"
                                                      : nullptr;
    if (missing != nullptr) {
        engine::Log::Error("MyTankController on '" + GetObject().Path() + "': no " + missing);
    }
}

void MyTankController::InitArea() {
    if (_grid == nullptr) {
        return;
    }
    for (int c = 0; c < columnCount; ++c) {
        for (int r = 0; r < rowCount; ++r) {
            engine::SceneObject* cell = TankBlockTemplate->Instantiate(&_grid->GetTransform());
            if (cell == nullptr) {
                // Stopping here leaves the remaining entries null. AllBlocks skips them and
                // GetTankBlock returns them as nullptr, the same answer as for a place outside the
                // grid.
                return;
            }
            cell->GetTransform().SetLocalScale(engine::Vec3::One());
            auto* block = cell->AddComponent<TankBlock>();
            // Numbers run down the columns: with 3 rows, column 2 and row 1 give 3 * 2 + 1 = 7. As
            // r stays below rowCount, no two cells share a number.
            cell->SetName("TankBlock_" + std::to_string(rowCount * c + r));
            block->Init(c, r);
            block->Del_TankSelected.Bind(*this,
                                         [this](MyTankParent* tank) { OnEventSelectTank(tank); });
            block->Del_MoveNearestPlaceStart.Bind(
                *this, [this](engine::Transform* cellTransform, MyTankParent* tank) {
                    MoveNearestPlaceStart(cellTransform, tank);
                });
            block->Del_MoveNearestPlaceFinish.Bind(
                *this, [this](TankBlock* from) { MoveNearestPlaceFinish(from); });
            // The indices are not checked here. They fit because InitCache sized the array with
            // the same two counts, so rowCount and columnCount must not change between the two
            // calls.
            _tankArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = block;
        }
    }
    _grid->Rebuild();
}

// Builds a new list on each call, so callers may empty or fill cells while looping over it. Null
// entries are left out, which is why the callers use the pointers without a check.
std::vector<TankBlock*> MyTankController::AllBlocks() const {
    std::vector<TankBlock*> blocks;
    for (const auto& column : _tankArray) {
        for (TankBlock* block : column) {
            if (block != nullptr) {
                blocks.push_back(block);
            }
        }
    }
    return blocks;
}

TankBlock* MyTankController::GetTankBlock(int column, int row) const {
    // Negative values are refused before the casts below, which would turn them into large
    // unsigned indices. The row is checked against the length of its own column. GetAroundBlocks
    // relies on these checks for cells at the edge.
    if (column < 0 || row < 0 || column >= static_cast<int>(_tankArray.size())) {
        return nullptr;
    }
    const auto& cells = _tankArray[static_cast<std::size_t>(column)];
    return row < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(row)] : nullptr;
}

std::vector<TankBlock*> MyTankController::GetAroundBlocks(int column, int row) const {
    // Pairs of column and row offsets. An inner cell gets 8 neighbours; cell (0, 0) of a grid of
    // at least 2 by 2 gets 3, in the order (1, 0), (1, 1), (0, 1).
    static constexpr int kAround[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1},
                                          {1, 0},   {1, 1},  {0, -1}, {0, 1}};
    std::vector<TankBlock*> around;
    for (const auto& [dc, dr] : kAround) {
        if (TankBlock* block = GetTankBlock(column + dc, row + dr)) {
            around.push_back(block);
        }
    }
    return around;
}

std::vector<MyTank*> MyTankController::TanksOnGrid() const {
    std::vector<MyTank*> tanks;
    for (TankBlock* block : AllBlocks()) {
        MyTankParent* holder = block->myTank();
        // Goes by the holder and its body, not by the state of the cell, so a cell whose holder
        // has no body adds nothing.
        if (MyTank* body = holder != nullptr ? holder->myTankBody() : nullptr) {
            tanks.push_back(body);
        }
    }
    return tanks;
}

bool MyTankController::HasEmptyBlock() const {
    for (TankBlock* block : AllBlocks()) {
        if (block->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_EMPTY) {
            return true;
        }
    }
    return false;
}

void MyTankController::CreateMyTank(int tableindex) {
    std::vector<TankBlock*> freeBlocks;
    for (TankBlock* block : AllBlocks()) {
        if (block->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_EMPTY) {
            freeBlocks.push_back(block);
        }
    }
    // The checks for a free cell and a known tank kind come before anything is changed. The method
    // reports no result, so a caller that must know beforehand whether there is room can ask
    // HasEmptyBlock.
    if (freeBlocks.empty()) {
        return;
    }
    const TankBaseData* row =
        TableController::instance != nullptr && TableController::instance->dataTable != nullptr
            ? TableController::instance->dataTable->dic_TankBaseData.find(tableindex)
            : nullptr;
    if (row == nullptr) {
        engine::Log::Error("MyTankController: no tank kind " + std::to_string(tableindex) +
                           " in the table TankBaseData; nothing placed");
        return;
    }
    TankBlock* block = freeBlocks[static_cast<std::size_t>(
        engine::Random::Global().Range(0, static_cast<int>(freeBlocks.size())))];
    engine::SceneObject* holderObject = nullptr;
    // Parked holders are used up before a new one is made. The SetParent call below is what takes
    // a reused holder out of the parking area; left there, it would be child 0 again at the next
    // purchase.
    if (_freeTankArea != nullptr && _freeTankArea->ChildCount() > 0) {
        holderObject = &_freeTankArea->GetChild(0)->GetObject();
    } else if (TankTemplate != nullptr) {
        holderObject = TankTemplate->Instantiate(&block->GetTransform());
    }
    auto* holder = holderObject != nullptr ? holderObject->GetComponent<MyTankParent>() : nullptr;
    if (holder == nullptr) {
        engine::Log::Error("MyTankController on '" + GetObject().Path() +
                           "': no tank holder (TankTemplate) to place a tank with");
        return;
    }
    engine::Transform& holderTransform = holderObject->GetTransform();
    holderTransform.SetParent(&block->GetTransform(), false);
    // A reused holder may still carry the scale and offset of its last place, so both are set
    // again for the new cell.
    holderTransform.SetLocalScale(engine::Vec3::One());
    holderTransform.SetLocalPosition({0, 0, 0});

    // Raised before the record is filled, because NextTankRecord reads it: the first tank of an
    // attempt gets number 1. This comes after the last early return, so a failed purchase uses up
    // neither a number nor a record.
    _tankUniqIndex += 1;
    TankInfo* info = NextTankRecord(*row);

    holder->InitCache();
    holder->SetIllegalPosition(false);
    holder->SetTankData(info);
    holder->ShowCombine_createTankEffect();
    // Placing comes last, since InputTank also spreads the buffs, and that step reads the record
    // the tank was given above.
    InputTank(block, holder);
}

TankInfo* MyTankController::NextTankRecord(const TankBaseData& row) {
    // With 5 records made and 5 in use a sixth is added; after a reset the count is 0 and the
    // first record is overwritten instead. The vector holds pointers, so its growth does not move
    // records that tanks already refer to. The record of a removed or merged tank is not handed
    // out again before the next reset.
    if (_tankInfosInUse == _tankInfos.size()) {
        _tankInfos.push_back(std::make_unique<TankInfo>());
    }
    TankInfo* info = _tankInfos[_tankInfosInUse++].get();
    *info = TankInfo(row, _tankUniqIndex);
    return info;
}

void MyTankController::InputTank(TankBlock* block, MyTankParent* newTank) {
    if (block == nullptr) {
        return;
    }
    block->InputTank(newTank);
    // The whole grid is gone through again, because the new tank may give a buff to its neighbours
    // or receive one from a buff tank already beside it.
    SpreadBuffs();
}

void MyTankController::SpreadBuffs() {
    for (TankBlock* block : AllBlocks()) {
        if (block->tankblockState() != TankBlock::E_TANKBLOCK_STATE::E_FULL) {
            continue;
        }
        MyTankParent* holder = block->myTank();
        MyTank* body = holder != nullptr ? holder->myTankBody() : nullptr;
        // The bullet type marks a buff tank. Its cell gets the neighbour cells, empty ones
        // included, and deals with them itself.
        if (body != nullptr && body->tankinfo() != nullptr &&
            body->tankinfo()->tankBaseData.bulletTypeA == BULLET_TYPE::BUFF_ATTACK) {
            block->SendAroundTankBloackInfo(GetAroundBlocks(block->column(), block->row()));
        }
    }
}

TankBlock* MyTankController::FindBlockOf(const MyTank& tank) const {
    if (tank.tankinfo() == nullptr) {
        return nullptr;
    }
    for (TankBlock* block : AllBlocks()) {
        MyTankParent* holder = block->myTank();
        MyTank* body = holder != nullptr ? holder->myTankBody() : nullptr;
        // Compares the unique number, not the address, so another body using the same record, such
        // as the lifted copy, leads to the cell of the original. Numbers restart at a reset and so
        // identify a tank within one attempt only.
        if (body != nullptr && body->tankinfo() != nullptr &&
            body->tankinfo()->tankUniqIndex == tank.tankinfo()->tankUniqIndex) {
            return block;
        }
    }
    return nullptr;
}

void MyTankController::RemoveMyTank(MyTank* del_tank) {
    TankBlock* block = del_tank != nullptr ? FindBlockOf(*del_tank) : nullptr;
    if (block == nullptr) {
        return;
    }
    MyTankParent* holder = block->myTank();
    // FindBlockOf returns a cell only if it has a holder and a body, so neither is checked again.
    // The body ended here is the one in the cell, which need not be the object passed in.
    holder->myTankBody()->TankDead();
    holder->GetTransform().SetParent(_freeTankArea, false);
    block->OutputTank(false);
}

std::int32_t MyTankController::RefundAllMyTank() const {
    std::int32_t occupied = 0;
    for (TankBlock* block : AllBlocks()) {
        // Counts holders, so a merged tank counts once, like a fresh one: 4 occupied cells give 4
        // * REFUND_AMOUNT. The tanks stay on the grid; taking them off is a separate step.
        if (block->myTank() != nullptr) {
            ++occupied;
        }
    }
    return occupied * ConstValue::REFUND_AMOUNT;
}

void MyTankController::RemoveSelectImage() {
    for (TankBlock* block : AllBlocks()) {
        if (MyTankParent* holder = block->myTank()) {
            holder->OnSelectTank(false);
        }
    }
}

void MyTankController::OnEventTankReinforce(int tankIndex) {
    for (TankBlock* block : AllBlocks()) {
        MyTankParent* holder = block->myTank();
        MyTank* body = holder != nullptr ? holder->myTankBody() : nullptr;
        // The merge level plays no part: tanks of the kind are reinforced at whatever level they
        // stand.
        if (body != nullptr && body->tankinfo() != nullptr &&
            body->tankinfo()->tankBaseData.tankindex == tankIndex) {
            holder->ReinforceTank();
        }
    }
    // A reinforced shield tank's stronger aura reaches the tanks already beside it.
    SpreadBuffs();
}

void MyTankController::EnemyTankDead(EnemyTank* deadEnemyTank) {
    for (MyTank* tank : TanksOnGrid()) {
        tank->EnemyTankDead(deadEnemyTank);
    }
}

::MyBullet* MyTankController::GetNextBullet() {
    if (bulletArea == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < bulletArea->ChildCount(); ++i) {
        auto* bullet = bulletArea->GetChild(i)->GetObject().GetComponent<::MyBullet>();
        // Here isEnable() means free to be taken. The bullet is not marked as taken by this
        // method, so until its state changes another call returns the same one.
        if (bullet != nullptr && bullet->isEnable()) {
            return bullet;
        }
    }
    if (MyBullet == nullptr) {
        return nullptr;
    }
    engine::SceneObject* made = MyBullet->Instantiate(bulletArea);
    auto* bullet = made != nullptr ? made->GetComponent<::MyBullet>() : nullptr;
    if (bullet == nullptr) {
        engine::Log::Error("MyTankController on '" + GetObject().Path() +
                           "': the bullet template has no MyBullet");
        return nullptr;
    }
    // A bullet may be moved under another parent, such as a cell, while in use. This brings it
    // back under the bullet area, the one place the search above looks; otherwise it would be lost
    // for reuse. The lambda keeps the area pointer itself and not the controller.
    bullet->event_Dead = [area = bulletArea](::MyBullet* hidden) {
        if (hidden->GetTransform().Parent() != area) {
            hidden->GetTransform().SetParent(area, false);
        }
    };
    return bullet;
}

engine::SceneObject* MyTankController::GetRecycleBulletEffect(std::string_view name,
                                                              std::string_view stringPath) {
    if (bulletArea != nullptr) {
        for (std::size_t i = 0; i < bulletArea->ChildCount(); ++i) {
            engine::SceneObject& child = bulletArea->GetChild(i)->GetObject();
            // A part of the name is enough, so "Hit" also finds "HitBig"; names passed in should
            // not be contained in those of other effects. Whether the found object is still in use
            // is not looked at. A newly made effect can be found here later only once it has been
            // put under the bullet area.
            if (child.Name().find(name) != std::string::npos) {
                return &child;
            }
        }
    }
    const std::shared_ptr<const engine::ObjectTemplate> effect =
        engine::ObjectTemplate::Load(stringPath);
    return effect != nullptr ? effect->Instantiate(nullptr) : nullptr;
}

engine::SceneObject* MyTankController::GetLaserMoverObject(engine::Transform* parent) {
    for (engine::SceneObject* mover : laserMoverList) {
        auto* component = mover->GetComponent<LaserTankMover>();
        // Movers are searched through the list and not through a parent, as they hang under
        // whichever parent last asked for them. bDone is not cleared here, so a mover counts as
        // finished until its next run changes that. The list holds plain pointers, so movers must
        // not be destroyed while they are in it.
        if (component != nullptr && component->bDone) {
            mover->GetTransform().SetParent(parent, false);
            return mover;
        }
    }
    if (laserMover == nullptr) {
        return nullptr;
    }
    engine::SceneObject* made = laserMover->Instantiate(parent);
    if (made != nullptr) {
        laserMoverList.push_back(made);
    }
    return made;
}

engine::FrameTask MyTankController::ResetGame() {
    // The preview ends first, while its tank is still in place and has its record to restore the
    // badge from.
    EndPreview();
    _draggedTank = nullptr;
    for (TankBlock* block : AllBlocks()) {
        if (MyTankParent* holder = block->myTank()) {
            const engine::TaskHandle reset = holder->StartTask("ResetGame", holder->ResetGame());
            // The holder is parked after its own reset has ended, and the next cell waits for that
            // too, so the clearing may take several frames. No tank should be bought meanwhile:
            // its record and number would be handed out a second time after the counters restart
            // below.
            co_await reset;
            holder->GetTransform().SetParent(_freeTankArea, false);
        }
        // The cell's own bullets go too (mines, tornadoes and beams still out).
        for (std::size_t i = block->GetTransform().ChildCount(); i-- > 0;) {
            // The loop runs from the last child to the first because hiding a bullet can move it
            // back to the bullet area. With 3 children, losing index 2 leaves 0 and 1 where they
            // were; going forward would skip one.
            if (auto* bullet =
                    block->GetTransform().GetChild(i)->GetObject().GetComponent<::MyBullet>()) {
                bullet->Hide();
            }
        }
        block->OutputTank(true);
    }
    if (bulletArea != nullptr) {
        // Collected first and hidden afterwards, so that changes made by Hide to the children
        // cannot disturb the walk over the area.
        std::vector<::MyBullet*> bullets;
        for (std::size_t i = 0; i < bulletArea->ChildCount(); ++i) {
            if (auto* bullet = bulletArea->GetChild(i)->GetObject().GetComponent<::MyBullet>()) {
                bullets.push_back(bullet);
            }
        }
        for (::MyBullet* bullet : bullets) {
            bullet->Hide();
        }
    }
    _tankUniqIndex = 0;
    // Every bullet, mine and debuff of the attempt is gone: its records serve the next one.
    _tankInfosInUse = 0;
}

void MyTankController::OnEventSelectTank(MyTankParent* tank) {
    Del_TankSelected(tank != nullptr ? tank->myTankBody() : nullptr);
}

void MyTankController::MoveNearestPlaceStart(engine::Transform* /*tankBlock*/,
                                             MyTankParent* moveTank) {
    if (GameController::instance == nullptr ||
        GameController::instance->gameState() != GameController::E_GAMESTATE::E_PLAY ||
        moveTank == nullptr || moveTank->myTankBody() == nullptr || _duplicateTank == nullptr) {
        return;
    }
    MyTank* dragged = moveTank->myTankBody();
    // The copy gets the same record as the dragged tank, not one of its own, so both show the same
    // kind and level and no unique number is used up.
    _duplicateTank->SetTankData(dragged->tankinfo());
    // Must be set before the loop below, as MergesWithDragged compares against it. The dragged
    // tank does not merge with itself, so it is dimmed as well.
    _draggedTank = dragged;
    // Tanks the dragged one cannot merge with are dimmed, a tank at the last level included:
    // a merge with it would be refused.
    for (MyTank* tank : TanksOnGrid()) {
        if (!MergesWithDragged(*tank)) {
            tank->SetColor(ConstValue::DISABLE_COLOR);
        }
    }
}

bool MyTankController::MergesWithDragged(const MyTank& tank) const {
    const TankInfo* info = tank.tankinfo();
    const TankInfo* draggedInfo = _draggedTank != nullptr ? _draggedTank->tankinfo() : nullptr;
    // Two tanks of one kind at level 1 merge; levels 1 and 2, or two at MAX_MERGE, do not.
    // MoveNearestPlaceFinish tests the same conditions on its own, because the dragged tank is
    // already forgotten there; a change to the merge rule has to be made in both places, or the
    // preview and the drop will disagree.
    return &tank != _draggedTank && info != nullptr && draggedInfo != nullptr &&
           info->tankMergeLv == draggedInfo->tankMergeLv &&
           info->tankBaseData.tankindex == draggedInfo->tankBaseData.tankindex &&
           draggedInfo->tankMergeLv != ConstValue::MAX_MERGE;
}

TankBlock* MyTankController::NearestBlock(engine::Vec3 dropAt) const {
    TankBlock* nearest = nullptr;
    float best = kNoCellDistance;
    for (TankBlock* block : AllBlocks()) {
        const float distance = engine::Vec3::Distance(block->GetTransform().Position(), dropAt);
        // With equal distances the earlier cell wins: 5, 3, 3 selects the second. Occupied cells
        // and the cell the drag came from take part too, so the callers decide what the result
        // allows.
        if (distance < best) {
            best = distance;
            nearest = block;
        }
    }
    return nearest;
}

void MyTankController::PreviewMergeAt(engine::Vec3 dropAt) {
    MyTank* target = nullptr;
    if (_draggedTank != nullptr) {
        const TankBlock* nearest = NearestBlock(dropAt);
        MyTankParent* holder = nearest != nullptr ? nearest->myTank() : nullptr;
        MyTank* tank = holder != nullptr ? holder->myTankBody() : nullptr;
        if (tank != nullptr && MergesWithDragged(*tank)) {
            target = tank;
        }
    }
    // Moving about over the same tank, or over cells without a partner, ends here, so the look and
    // the range are not set again for each new position.
    if (target == _previewTarget) {
        return;
    }
    EndPreview();
    if (target == nullptr) {
        return;
    }
    _previewTarget = target;
    // The next level exists, since MergesWithDragged refuses tanks at MAX_MERGE. A target at level
    // 1 is shown at level 2, with the badge "3"; its record keeps level 1.
    ShowMergeLevel(*target, target->tankinfo()->tankMergeLv + 1);
    target->ShowRange(true);
}

void MyTankController::EndPreview() {
    MyTank* target = _previewTarget;
    // Forgotten before the checks, so a tank that has lost its record does not remain the preview
    // target. The level shown again is read from the record, which the preview left unchanged.
    _previewTarget = nullptr;
    if (target == nullptr || target->tankinfo() == nullptr) {
        return;
    }
    ShowMergeLevel(*target, target->tankinfo()->tankMergeLv);
    target->ShowRange(false);
}

void MyTankController::MoveNearestPlaceFinish(TankBlock* moveTankBlock) {
    // The preview and the dimming are undone for every release, before the early returns below.
    // Ending the preview now also means the old badge is restored before a merge raises the level,
    // not on top of the new one.
    EndPreview();
    _draggedTank = nullptr;
    for (MyTank* tank : TanksOnGrid()) {
        tank->SetColor(engine::Color::White());
    }
    // A release without a lifted copy (the drag began outside play) drops nothing.
    if (_duplicateTank == nullptr || !_duplicateTank->GetObject().ActiveSelf() ||
        moveTankBlock == nullptr) {
        return;
    }
    // The drop point is that of the lifted copy and is read before the copy is put away.
    // PreviewMergeAt uses the same search, so a release at the point last passed to it picks the
    // cell that was previewed.
    TankBlock* nearest = NearestBlock(_duplicateTank->GetTransform().Position());
    _duplicateTank->GetObject().SetActive(false);
    if (MyTank* copy = _duplicateTank->myTankBody()) {
        copy->TankDead();
    }
    // Dropped on its own cell, the tank stays where it is, since its holder was not taken out of
    // the cell during the drag.
    if (nearest == nullptr || nearest == moveTankBlock) {
        return;
    }
    MyTankParent* draggedHolder = moveTankBlock->myTank();
    MyTank* dragged = draggedHolder != nullptr ? draggedHolder->myTankBody() : nullptr;
    if (dragged == nullptr || dragged->tankinfo() == nullptr) {
        return;
    }
    if (nearest->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_FULL &&
        nearest->myTank() != nullptr) {
        MyTank* target = nearest->myTank()->myTankBody();
        const TankInfo* targetInfo = target != nullptr ? target->tankinfo() : nullptr;
        const TankInfo* draggedInfo = dragged->tankinfo();
        if (targetInfo != nullptr &&
            targetInfo->tankBaseData.tankindex == draggedInfo->tankBaseData.tankindex &&
            targetInfo->tankMergeLv == draggedInfo->tankMergeLv &&
            draggedInfo->tankMergeLv != ConstValue::MAX_MERGE) {
            // Kept in a variable because the announcement comes after the upgrade, which works on
            // the target tank.
            const int kind = targetInfo->tankBaseData.tankindex;
            // The dragged tank is parked and its cell emptied before the target is upgraded, so
            // the buffs spread afterwards see one tank, not two.
            draggedHolder->GetTransform().SetParent(_freeTankArea, false);
            dragged->TankDead();
            moveTankBlock->OutputTank(false);
            nearest->UpgradeTanksPlace();
            // A merged shield tank's stronger aura reaches the tanks already beside it.
            SpreadBuffs();
            Del_TankSelected(nullptr);
            Del_TankMerge(kind);
        } else {
            // The tanks do not merge, so the dragged one is placed in its own cell again; the two
            // do not swap.
            InputTank(moveTankBlock, draggedHolder);
        }
        return;
    }
    if (nearest->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_EMPTY &&
        nearest->myTank() == nullptr) {
        // The old cell is emptied first, because InputTank spreads the buffs at once: a buff tank
        // still entered in both cells would also serve the neighbours of the place it left.
        moveTankBlock->OutputTank(false);
        InputTank(nearest, draggedHolder);
    }
}
