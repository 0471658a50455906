// The player tank's figures: damage from level, merges, reinforcements and buffs; the interval;
// the facing of an angle and the sprite it shows; the skill value of each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/CombatField.h"
#include "game/combat/TankSkillValue.h"

namespace combat_test {
namespace {

// Checks the figures a player tank works out from its table row, its record, the save data and its
// buffs. Most tests set up a kind, build a tank off the grid, change one input and compare the
// result with a hand calculation. A tank keeps the figures from its last refresh, so a test that
// changes an input afterwards has to call RefreshTankData before reading. Skill values are
// different: they are worked out from the record on each call. The facing and finish-time tests
// need no battle and stand apart from the fixture.
constexpr int kCannon = 0;

class MyTankTest : public CombatField {
  protected:
    MyTankTest() {
        TankBaseData row = Row(kCannon, "Cannon Tank", BULLET_TYPE::NORMAL);
        row.baseAttack = 100;
        row.Attack_LevelUp = 10;
        row.Attack_Merge = 50;
        row.Attack_PowerUp = 10;
        // The kind is owned at level 3, so its damage before merges is 100 + 10 x 2 = 120, the
        // starting figure in the tests that keep this row.
        UseKinds({row}, 3);
    }

    /// A tank of the kind on the grid's free area, set up but not placed (no attack cycle).
    MyTank* Tank(int merges = 0) {
        SceneObject* made = tanks->TankTemplate->Instantiate(tanks->freeTankArea());
        auto* holder = made->GetComponent<MyTankParent>();
        holder->InitCache();
        TankInfo* info = Record(kCannon);
        // The merge level goes into the record before the tank receives it, so the first
        // calculation already counts it and callers can read the damage without a refresh.
        info->tankMergeLv = merges;
        holder->SetTankData(info);
        return holder->myTankBody();
    }
};

// The buff is a fraction, 0.2 for 20 %; zero means that no buff entry is added at all.
struct DamageCase {
    int merges;
    int reinforcements;
    float buff;
    int expected;
};

TEST_F(MyTankTest, DamageCompoundsLevelMergesReinforcementsAndBuffsWithTruncation) {
    // 100 + 10 x (3 - 1) = 120; merges of 50 %: 180, 270; one reinforcement of 10 %: 297;
    // a buff of 0.2: trunc(356.4) = 356.
    const DamageCase cases[] = {
        {0, 0, 0.0f, 120}, {1, 0, 0.0f, 180}, {2, 0, 0.0f, 270},
        {2, 1, 0.0f, 297}, {2, 1, 0.2f, 356}, {0, 3, 0.0f, 159},  // 132, 145, 159
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.merges << " merges, " << c.reinforcements
                                        << " reinforcements, buff " << c.buff);
        // The table of reinforcements lives as long as the test, so zero has to be written too, or
        // a case would inherit the value of the one before.
        game->reinforceValue().insert_or_assign(kCannon, c.reinforcements);
        MyTank* tank = Tank(c.merges);
        if (c.buff > 0) {
            // The key stands for the giving tank's unique number and can be any value here.
            // Writing to the table directly recalculates nothing, which is why the refresh below
            // is needed.
            tank->dic_Buff.insert(7, {BuffData(BULLET_TYPE::BUFF_ATTACK, tank, c.buff, 0)});
        }
        tank->RefreshTankData();
        EXPECT_EQ(tank->attackDamage(), c.expected);
    }
}

TEST_F(MyTankTest, EachMergeTruncatesBeforeTheNextCompounds) {
    // 101 at 50 %: 101 + trunc(50.5) = 151, then 151 + trunc(75.5) = 226 (not 227.25 -> 227).
    TankBaseData row = *table.dic_TankBaseData.find(kCannon);
    // This works on a copy of the row, which takes effect through UseKinds. Without a gain per
    // level, and at level 1, the merges start from exactly 101.
    row.baseAttack = 101;
    row.Attack_LevelUp = 0;
    UseKinds({row}, 1);
    EXPECT_EQ(Tank(1)->attackDamage(), 151);
    EXPECT_EQ(Tank(2)->attackDamage(), 226);
}

TEST_F(MyTankTest, BuffStateIsReportedToTheHolderEvenWhenZero) {
    MyTank* tank = Tank();
    std::vector<bool> reported;
    // Assigning here replaces any earlier receiver, so the reports end up in the list and nowhere
    // else.
    tank->Del_GetBuff = [&](BULLET_TYPE kind, bool shown) {
        EXPECT_EQ(kind, BULLET_TYPE::BUFF_ATTACK);
        reported.push_back(shown);
    };
    tank->dic_Buff.insert(3, {BuffData(BULLET_TYPE::BUFF_ATTACK, tank, 0.0f, 0)});
    tank->RefreshTankData();
    EXPECT_EQ(tank->attackDamage(), 120);  // a buff of 0 changes nothing
    tank->dic_Buff.insert(4, {BuffData(BULLET_TYPE::BUFF_ATTACK, tank, 0.5f, 0)});
    tank->RefreshTankData();
    EXPECT_EQ(tank->attackDamage(), 180);
    // One report per refresh, for the sum of the buffs: first 0, so not shown, then 0 + 0.5, so
    // shown. The two entries of the second refresh do not report separately.
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(MyTankTest, IntervalFallsWithTheSpeedValue) {
    // The interval starts at 10.5 s for a speed value of 0 and sinks towards 0.5 s, which even a
    // huge value does not undercut.
    EXPECT_NEAR(MyTank::IntervalOf(0), 10.5f, 1e-6f);
    EXPECT_NEAR(MyTank::IntervalOf(2500), 2.884058f, 1e-5f);
    EXPECT_NEAR(MyTank::IntervalOf(1e9f), 0.5f, 1e-6f);
    // baseSpeed 2000 and 250 per level at level 3: x = 2500.
    TankBaseData row = *table.dic_TankBaseData.find(kCannon);
    row.baseSpeed = 2000;
    row.increaseSpeed = 250;
    UseKinds({row}, 3);
    EXPECT_NEAR(Tank()->attackSpeed(), 2.884058f, 1e-5f);
}

TEST_F(MyTankTest, AKindNotOwnedOrOfKindNoneDealsNothing) {
    MyTank* tank = Tank();
    EXPECT_EQ(tank->attackDamage(), 120);
    const float interval = tank->attackSpeed();
    // Taking the kind out of the save's tank list makes it not owned. The refresh then sets the
    // damage to 0 but leaves the interval alone.
    SaveData::invenData->tanklist.erase(kCannon);
    tank->RefreshTankData();
    EXPECT_EQ(tank->attackDamage(), 0);
    EXPECT_EQ(tank->attackSpeed(), interval);  // the interval keeps its old value

    TankBaseData none = Row(5, "Idle Tank", BULLET_TYPE::NONE);
    UseKinds({none});
    TankInfo* info = Record(5);
    // The same tank is given a new record. This kind is owned, so the 0 comes from its bullet type
    // and not from a missing entry.
    tank->InitTank(info);
    EXPECT_EQ(tank->attackDamage(), 0);
}

TEST_F(MyTankTest, UpgradeRaisesTheMergeLevelAndTheLabel) {
    MyTank* tank = Tank();
    // The label is found from the body's parent because it is not part of the body. It shows the
    // merge level plus one: level 0 reads 1.
    auto* label = tank->GetTransform()
                      .Parent()
                      ->Find("ClassBG/TankClass")
                      ->GetObject()
                      .GetComponent<engine::Text>();
    EXPECT_EQ(label->GetText(), "1");
    tank->UpgradeTank();
    EXPECT_EQ(tank->tankClass(), 1);
    EXPECT_EQ(tank->attackDamage(), 180);
    EXPECT_EQ(label->GetText(), "2");
}

struct FacingCase {
    float degree;
    TankBase::TOWARD toward;
};

// Each range includes its upper edge and not its lower one: BACK is above -45 up to 45, LEFT above
// 45 up to 135, RIGHT above -135 up to -45, and FRONT the rest. An angle that is not a number must
// still give a facing, and that is BACK.
TEST(TankFacingTest, AnglesMapToFacingsWithTheirEdges) {
    const FacingCase cases[] = {
        {0, TankBase::TOWARD::BACK},
        {45, TankBase::TOWARD::BACK},
        {45.01f, TankBase::TOWARD::LEFT},
        {135, TankBase::TOWARD::LEFT},
        {-45, TankBase::TOWARD::RIGHT},
        {-44.99f, TankBase::TOWARD::BACK},
        {-135, TankBase::TOWARD::FRONT},
        {-134.99f, TankBase::TOWARD::RIGHT},
        {180, TankBase::TOWARD::FRONT},
        {135.01f, TankBase::TOWARD::FRONT},
        {std::numeric_limits<float>::quiet_NaN(), TankBase::TOWARD::BACK},
    };
    for (const FacingCase& c : cases) {
        EXPECT_EQ(TankBase::GetTowerd(c.degree), c.toward) << c.degree;
    }
}

TEST_F(MyTankTest, TheBodyShowsTheSpriteOfEachFacing) {
    MyTank* tank = Tank();
    auto name = [&] { return tank->tankImage()->GetSprite()->Name(); };
    EXPECT_EQ(name(), "unit_cannon_front");  // a new tank
    // FRONT goes with the sprite ending in back, and BACK with the one ending in front. A new tank
    // therefore shows the BACK sprite, and the pairs must not be lined up by name.
    const std::pair<TankBase::TOWARD, const char*> sprites[] = {
        {TankBase::TOWARD::LEFT, "unit_cannon_left"},
        {TankBase::TOWARD::RIGHT, "unit_cannon_right"},
        {TankBase::TOWARD::FRONT, "unit_cannon_back"},
        {TankBase::TOWARD::BACK, "unit_cannon_front"},
    };
    for (const auto& [toward, sprite] : sprites) {
        tank->SetTowardImage(toward);
        EXPECT_EQ(name(), sprite);
    }
}

struct SkillCase {
    BULLET_TYPE kind;
    int level;
    int merges;
    int reinforcements;
    float expected;
};

TEST_F(MyTankTest, SkillValueTakesItsFormFromTheKind) {
    // Three forms share the same steps, with level 1 adding nothing. Fractions divide the sum by
    // 100, seconds start from during and ignore Skill_First, and plain values use the sum as it
    // is. The same inputs of level 3, one merge and two reinforcements thus give 0.21, 12.5 or 21.
    const SkillCase cases[] = {
        // Fractions: 0.10 + 0.04 + 0.05 + 0.02.
        {BULLET_TYPE::BUFF_ATTACK, 3, 1, 2, 0.21f},
        {BULLET_TYPE::DISTANCE, 1, 0, 0, 0.10f},
        {BULLET_TYPE::AIR_ADD, 2, 0, 0, 0.12f},
        {BULLET_TYPE::RIGIDSHOT, 1, 2, 0, 0.20f},
        // Seconds from `during` 1.5: 1.5 + 2 x 2 + 5 x 1 + 1 x 2.
        {BULLET_TYPE::MOVE_DECREASE, 3, 1, 2, 12.5f},
        {BULLET_TYPE::SATELLITE, 1, 0, 0, 1.5f},
        {BULLET_TYPE::WIND, 1, 1, 1, 7.5f},
        // Plain from Skill_First 10: 10 + 2 x 2 + 5 x 1 + 1 x 2.
        {BULLET_TYPE::REPEAT_ATTACK, 3, 1, 2, 21.0f},
        {BULLET_TYPE::ATTACKSPEED, 1, 0, 0, 10.0f},
    };
    for (const SkillCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TankBaseData row = Row(3, "Skill Tank", c.kind);
        row.Skill_First = 10;
        row.Skill_LevelUp = 2;
        row.Skill_Merge = 5;
        row.Skill_PowerUp = 1;
        row.during = 1.5f;
        UseKinds({row}, c.level);
        game->reinforceValue().insert_or_assign(3, c.reinforcements);
        // The record is fetched after UseKinds, since each case replaces the row it is based on.
        TankInfo* info = Record(3);
        info->tankMergeLv = c.merges;
        EXPECT_NEAR(TankSkillValue::GetBuffValue(info), c.expected, 1e-6f);
    }
}

TEST_F(MyTankTest, SkillValueIsZeroOutsideTheSelectedDeck) {
    TankBaseData row = Row(3, "Skill Tank", BULLET_TYPE::REPEAT_ATTACK);
    row.Skill_First = 10;
    UseKinds({row});
    TankInfo* info = Record(3);
    EXPECT_EQ(TankSkillValue::GetBuffValue(info), 10.0f);
    // The tank is still owned; leaving the selected deck is enough to bring its skill value to 0.
    // A null record gives 0 as well.
    SaveData::invenData->decklist[0].clear();
    EXPECT_EQ(TankSkillValue::GetBuffValue(info), 0.0f);
    EXPECT_EQ(TankSkillValue::GetBuffValue(nullptr), 0.0f);
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

TEST(BuffDataTest, SixFinishTimesKeepTheLatestFive) {
    const engine::Ticks start = engine::Clock::FromDate(2024, 5, 4, 10, 0);
    // The fake clock stands still, so finish time i is exactly start + i seconds. The sixth entry
    // pushes out the oldest, which leaves 2 s at the front and 6 s at the back.
    engine::FakeClock clock(start);
    BuffData buff(BULLET_TYPE::BUFF_ATTACK, nullptr, 0.2f, 0);
    for (int i = 1; i <= 6; ++i) {
        buff.SetFinishTime(static_cast<float>(i));
    }
    ASSERT_EQ(buff.EndTimeList.size(), 5u);
    EXPECT_EQ(buff.EndTimeList.front(), start + 2 * engine::Clock::TicksPerSecond);
    EXPECT_EQ(buff.EndTimeList.back(), start + 6 * engine::Clock::TicksPerSecond);
}

}  // namespace
}  // namespace combat_test
