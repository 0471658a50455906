// The tank holder under the pointer: a tap selects, a drag lifts the copy only past 40 pixels
// and only in play, the copy follows the pointer and turns red over an "OutArea", and the
// release hands the drop to the grid.
#include <gtest/gtest.h>

#include "engine/app/InputDriver.h"
#include "engine/physics/BoxArea.h"
#include "engine/ui/Image.h"
#include "game/combat/CombatField.h"

namespace combat_test {
namespace {

constexpr int kCannon = 0;

class TankHolderTest : public CombatField {
  protected:
    TankHolderTest() {
        UseKinds({Row(kCannon, "Cannon Tank", BULLET_TYPE::NORMAL),
                  Row(3, "Multi Tank", BULLET_TYPE::NORMAL)});
        tanks->Del_TankSelected = [this](MyTank* tank) { selected.push_back(tank); };
    }
    void Play() {
        // In play without the HUD: E_CONTINUE stores E_PLAY; the pause flag holds the clock.
        game->bPause = true;
        game->ChangeState(GameController::E_GAMESTATE::E_CONTINUE);
    }
    [[nodiscard]] Vec2 Screen(Vec3 world) const { return camera->WorldToScreen(world).XY(); }
    [[nodiscard]] Vec2 ScreenOfCell(int column, int row) const {
        return Screen(CellWorld(column, row));
    }
    TankBlock* Cell(int column, int row) const { return tanks->GetTankBlock(column, row); }
    [[nodiscard]] bool Lifted() const { return tanks->duplicateTank()->GetObject().ActiveSelf(); }

    engine::InputDriver driver{*engine};
    std::vector<MyTank*> selected;
};

TEST_F(TankHolderTest, ATapSelectsTheTankAndMovesNothing) {
    Play();
    MyTankParent* holder = Place(kCannon, 1, 1);
    driver.Tap(ScreenOfCell(1, 1));
    driver.Run();
    EXPECT_EQ(selected, (std::vector<MyTank*>{Body(holder)}));
    EXPECT_TRUE(holder->selectImage()->GetObject().ActiveSelf());
    EXPECT_EQ(Cell(1, 1)->myTank(), holder);
    EXPECT_FALSE(Lifted());
}

TEST_F(TankHolderTest, TheCopyLiftsOnlyPastFortyPixels) {
    Play();
    MyTankParent* holder = Place(kCannon, 1, 1);
    const Vec2 start = ScreenOfCell(1, 1);
    driver.Press(start);
    driver.DragTo(start + Vec2{40, 0}, 4);
    driver.Run();
    EXPECT_FALSE(Lifted());
    driver.DragTo(start + Vec2{41, 0});
    driver.Run();
    EXPECT_TRUE(Lifted());
    EXPECT_EQ(tanks->duplicateTank()->myTankBody()->tankinfo(), Body(holder)->tankinfo());
    // The copy follows the pointer; the tank itself stays in its cell meanwhile.
    driver.DragTo(ScreenOfCell(3, 2), 6);
    driver.Run();
    const Vec2 copyAt = Screen(tanks->duplicateTank()->GetTransform().Position());
    EXPECT_NEAR(copyAt.x, ScreenOfCell(3, 2).x, 0.5f);
    EXPECT_NEAR(copyAt.y, ScreenOfCell(3, 2).y, 0.5f);
    EXPECT_EQ(Cell(1, 1)->myTank(), holder);
    driver.Release();
    driver.Run();
    EXPECT_FALSE(Lifted());
    EXPECT_EQ(Cell(3, 2)->myTank(), holder);
    EXPECT_EQ(Cell(1, 1)->myTank(), nullptr);
}

TEST_F(TankHolderTest, OutsidePlayAPressAndItsDragDoNothing) {
    MyTankParent* holder = Place(kCannon, 1, 1);
    driver.Press(ScreenOfCell(1, 1));
    driver.DragTo(ScreenOfCell(3, 1), 6);
    driver.Release();
    driver.Run();
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(Lifted());
    EXPECT_EQ(Cell(1, 1)->myTank(), holder);
    // Play begins; a release left over from before lifts nothing either.
    Play();
    driver.Tap(ScreenOfCell(1, 1));
    driver.Run();
    EXPECT_EQ(Cell(1, 1)->myTank(), holder);
}

TEST_F(TankHolderTest, TheCopyTurnsRedOverAnOutAreaAndTheDropStillGoesToTheNearestCell) {
    Play();
    SceneObject* out = Make("OutArea_Top", canvas);
    out->GetTransform().SetLocalPosition({0, 700, 0});
    out->AddComponent<engine::BoxArea>(Vec2{1000, 300});
    MyTankParent* holder = Place(kCannon, 1, 0);
    const Vec2 start = ScreenOfCell(1, 0);
    driver.Press(start);
    driver.DragTo(Screen(World({0, 700})), 8);
    driver.Run();
    MyTank* copy = tanks->duplicateTank()->myTankBody();
    EXPECT_TRUE(tanks->duplicateTank()->bIllegalPosition());
    EXPECT_EQ(copy->tankImage()->GetColor(), (engine::Color{1, 0, 0, 1}));
    driver.DragTo(Screen(World({0, 400})), 4);
    driver.Run();
    EXPECT_FALSE(tanks->duplicateTank()->bIllegalPosition());
    EXPECT_EQ(copy->tankImage()->GetColor(), engine::Color::White());
    driver.DragTo(Screen(World({-360, 650})), 4);
    driver.Release();
    driver.Run();
    // The top-left cell is nearest; the colour of the grid's tank is white again.
    EXPECT_EQ(Cell(0, 0)->myTank(), holder);
    EXPECT_EQ(Body(holder)->tankImage()->GetColor(), engine::Color::White());
}

}  // namespace
}  // namespace combat_test
