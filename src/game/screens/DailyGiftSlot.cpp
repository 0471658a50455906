// Filling a day of the login-gift cycle and working out its state.
#include "game/screens/DailyGiftSlot.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DailyLoginGiftData.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/SaveData.h"
#include "game/screens/RemainTimeText.h"
#include "game/ui/NullSafe.h"
#include "game/ui/Utils.h"

namespace {

using null_safe::Show;

// Fills one day's slot from the daily gift table, then picks which of three marks to show from the
// player's saved claim count and next claim time. Init has to come first, because it stores the
// day that StateUpdate compares with the save. After that StateUpdate can run again by itself, and
// the countdown calls it when it ends.
const DataTable* Tables() {
    return TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
}

}  // namespace

void DailyGiftSlot::Init(int day) {
    _day = day;
    const DataTable* tables = Tables();
    if (text_day != nullptr) {
        const std::string label = tables != nullptr ? tables->GetText(E_LocalizeKey::Day) : "";
        text_day->SetText(label + std::to_string(day));
    }
    // Days count from 1 and table rows from 0, so day 1 reads row 0. Without a row the method
    // stops before the places are hidden and before StateUpdate runs.
    const DailyLoginGiftData* row = tables != nullptr ? tables->GetDailyGift(day - 1) : nullptr;
    if (row == nullptr) {
        return;
    }
    const int places = static_cast<int>(go_Gift.size());
    // Hiding every place first keeps a slot that is filled again from showing gifts of its earlier
    // day.
    for (engine::SceneObject* place : go_Gift) {
        Show(place, false);
    }
    int k = 0;
    // Takes the next free place and moves k on, so gifts sit without gaps: a day with only fuel
    // and gold uses places 0 and 1. Icons and counts are checked against their own lists, since
    // either may be shorter than go_Gift. False means no place was left.
    const auto fill = [&](const char* sprite, const std::string& count) {
        if (k >= places) {
            engine::Log::Warning("DailyGiftSlot '" + GetObject().Path() + "': day " +
                                 std::to_string(day) + " has more gifts than places");
            return false;
        }
        if (k < static_cast<int>(img_gift.size()) && img_gift[k] != nullptr) {
            img_gift[k]->SetSprite(CustomUtils::Utils::GetImageInAtlas("CommonUIAtlas", sprite));
        }
        if (k < static_cast<int>(text_count.size()) && text_count[k] != nullptr) {
            text_count[k]->SetText(count);
        }
        Show(go_Gift[k], true);
        ++k;
        return true;
    };
    // The order of these checks is the order on screen: gems, fuel, gold, pieces.
    if (row->redgem > 0 && !fill("common_icon_gem", std::to_string(row->redgem))) {
        return;
    }
    if (row->fuel > 0 && !fill("common_icon_oil", std::to_string(row->fuel))) {
        return;
    }
    if (row->gold > 0 && !fill("common_icon_gold",
                               CustomUtils::Utils::GetBalanceString(std::to_string(row->gold)))) {
        return;
    }
    if (row->randomPieceNumber > 0) {
        if (k >= places) {
            return;  // a day of four kinds cannot be shown (nor claimed)
        }
        fill("common_icon_piece", std::to_string(row->randomPieceNumber));
    }
    StateUpdate();
}

void DailyGiftSlot::StateUpdate() {
    // All three marks go off first, so at most one is on afterwards. With dailyGiftClaim at 2,
    // days 1 and 2 show goClear, day 3 shows goTime or goClaim, and day 4 shows none.
    Show(goClear, false);
    Show(goClaim, false);
    Show(goTime, false);
    const BaseData* base = SaveData::baseData.get();
    if (base == nullptr) {
        engine::Log::Error("DailyGiftSlot '" + GetObject().Path() + "': no player data to show");
        return;
    }
    const int claimed = base->dailyGiftClaim;
    if (claimed >= _day) {
        Show(goClear, true);
    } else if (claimed + 1 == _day) {
        // Waiting only while the moment is still ahead: at the moment itself the countdown would
        // end at once and come straight back here.
        if (base->dailyGiftNextTime > engine::Clock::Now()) {
            Show(goTime, true);
            if (remainTime != nullptr) {
                remainTime->Init(base->dailyGiftNextTime, [this] { StateUpdate(); });
            }
        } else {
            Show(goClaim, true);
        }
    }
}

void DailyGiftSlot::DescribeFields(engine::ComponentFields<DailyGiftSlot>& fields) {
    fields.Add("text_day", &DailyGiftSlot::text_day)
        .Add("go_Gift", &DailyGiftSlot::go_Gift)
        .Add("img_gift", &DailyGiftSlot::img_gift)
        .Add("text_count", &DailyGiftSlot::text_count)
        .Add("goClaim", &DailyGiftSlot::goClaim)
        .Add("goClear", &DailyGiftSlot::goClear)
        .Add("goTime", &DailyGiftSlot::goTime)
        .Add("remainTime", &DailyGiftSlot::remainTime);
}

MB_REGISTER_COMPONENT(DailyGiftSlot, &DailyGiftSlot::DescribeFields);
