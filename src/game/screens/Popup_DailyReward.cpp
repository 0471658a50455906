// The daily reward popup: building its day slots, redrawing them, and claiming the due day.
#include "game/screens/Popup_DailyReward.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/data/ConstValue.h"
#include "game/data/DailyLoginGiftData.h"
#include "game/data/DataTable.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/LocalizeKey.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/SaveData.h"
#include "game/screens/DailyGiftSlot.h"
#include "game/screens/Popup_CommonReward.h"
#include "game/screens/WorldUIController.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"
#include "game/ui/Utils.h"

// Makes one slot per day, redraws the slots on each enable, and turns a tap on a claim mark into a
// paid list of gifts. The slots have to exist before InitUI runs, since it binds the claim buttons
// of the slots it finds then. A claim goes from the player's cycle index to a table row, from the
// row to reward lines, and then to the reward popup, which does the crediting. The claim is
// recorded between building the list and showing it, so a day that cannot be listed leaves the
// cycle where it was.
void Popup_DailyReward::Awake() {
    MakeSlots();
}

void Popup_DailyReward::MakeSlots() {
    // Slots listed in the template win over the places, and a second call finds the slots of the
    // first and adds none.
    if (!slot.empty()) {
        return;
    }
    if (slotTemplate == nullptr) {
        engine::Log::Error("Popup_DailyReward '" + GetObject().Path() +
                           "': neither day slots nor a slot template");
        return;
    }
    for (engine::SceneObject* place : slotPlaces) {
        // A null place adds no entry, so days number the slots made rather than the places: with
        // the second of three places null, the third place shows day 2.
        if (place == nullptr) {
            continue;
        }
        engine::SceneObject* made = slotTemplate->Instantiate(&place->GetTransform());
        auto* day = made != nullptr ? made->GetComponent<DailyGiftSlot>() : nullptr;
        // Each place uses the same template, so a missing component would fail for the rest too
        // and the loop ends here.
        if (day == nullptr) {
            engine::Log::Error("Popup_DailyReward '" + GetObject().Path() +
                               "': the slot template has no DailyGiftSlot");
            return;
        }
        slot.push_back(day);
    }
}

void Popup_DailyReward::InitUI() {
    if (_isInit) {
        return;
    }
    _isInit = true;
    if (close != nullptr) {
        close->InitButton([this] { ClosePopup(false); });
    } else {
        engine::Log::Error("Popup_DailyReward '" + GetObject().Path() + "': no close button");
    }
    // Only the due day shows its claim mark, so every day's mark can carry the claim.
    for (DailyGiftSlot* day : slot) {
        auto* claim = day != nullptr && day->goClaim != nullptr
                          ? day->goClaim->GetComponent<CommonButton>()
                          : nullptr;
        if (claim != nullptr) {
            claim->InitButton([this] { Onclick_Claim(); });
        }
    }
}

void Popup_DailyReward::OnEnable() {
    for (std::size_t i = 0; i < slot.size(); ++i) {
        // The index counts from 0 and the days from 1: slot 0 is drawn as day 1.
        if (slot[i] != nullptr) {
            slot[i]->Init(static_cast<int>(i) + 1);
        }
    }
}

std::optional<std::vector<RewardItem>> Popup_DailyReward::GetGiftList(
    const DailyLoginGiftData& row) {
    std::vector<RewardItem> list;
    const auto add = [&list](ConstValue::ITEM_TYPE type, std::int64_t value) {
        RewardItem item;
        item.type = type;
        item.value = value;
        list.push_back(item);
    };
    // An amount of 0 gives no line: 50 gems, no fuel and 1000 gold make a list of two, gems first.
    if (row.redgem > 0) {
        add(ConstValue::ITEM_TYPE::REDJAM, row.redgem);
    }
    if (row.fuel > 0) {
        add(ConstValue::ITEM_TYPE::FUEL, row.fuel);
    }
    if (row.gold > 0) {
        add(ConstValue::ITEM_TYPE::GOLD, row.gold);
    }
    if (row.randomPieceNumber > 0) {
        // Tested before the piece line is added, because that line could be one too many. With a
        // limit of 2, a day of gems, gold and pieces already has two lines here and gives nullopt.
        if (static_cast<int>(list.size()) >= ConstValue::DAILY_REWARD_MAX) {
            return std::nullopt;
        }
        add(ConstValue::ITEM_TYPE::PIECE, row.randomPieceNumber);
        // back() is the piece line just added. The kind is drawn on each call, so the list that is
        // shown must be the one that is paid, not a second one built from the same row.
        list.back().tankType = CustomUtils::Utils::GetRandomPieceIndex(row.pieceType);
    }
    return list;
}

void Popup_DailyReward::Onclick_Claim() {
    ClosePopup(false);
    BaseData* base = SaveData::baseData.get();
    const DataTable* tables =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    if (base == nullptr || tables == nullptr) {
        engine::Log::Error("Popup_DailyReward: no player data or tables; nothing is claimed");
        return;
    }
    // dailyGiftClaim counts from 0, and the messages add 1: an index of 3 is reported as day 4.
    const DailyLoginGiftData* row = tables->GetDailyGift(base->dailyGiftClaim);
    if (row == nullptr) {
        engine::Log::Warning("Popup_DailyReward: no gift row for day " +
                             std::to_string(base->dailyGiftClaim + 1) + "; nothing is claimed");
        return;
    }
    const std::optional<std::vector<RewardItem>> list = GetGiftList(*row);
    if (!list) {
        engine::Log::Warning("Popup_DailyReward: day " + std::to_string(base->dailyGiftClaim + 1) +
                             " has more gifts than a day holds; nothing is claimed");
        return;
    }
    // This moves the cycle on, so the row and its list have to be taken before it; looked up
    // afterwards, they would belong to the next day.
    base->UpdateDailyNextTime();
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        return;
    }
    if (WorldUIController* world = popups->worldUI.Get()) {
        world->UpdateDailyGift();  // the world's gift mark goes out with the claim
    }
    auto* reward = popups->GetPopup<Popup_CommonReward>(E_POPUP::CommonReward);
    if (reward == nullptr) {
        return;
    }
    // The false given to Init below makes it credit the lines; with true it would show them
    // without paying. The empty action means that nothing more runs when that popup closes.
    reward->OpenPopup();
    // The reward popup credits the gifts as it shows them.
    reward->Init(ToUpperText(tables->GetText(E_LocalizeKey::DailyRewardTitle)),
                 tables->GetText(E_LocalizeKey::DailyRewardDesc), *list, false, {});
}

void Popup_DailyReward::DescribeFields(engine::ComponentFields<Popup_DailyReward>& fields) {
    DescribePopupFields(fields);
    fields.Add("close", &Popup_DailyReward::close)
        .Add("slot", &Popup_DailyReward::slot)
        .Add("slotTemplate", &Popup_DailyReward::slotTemplate)
        .Add("slotPlaces", &Popup_DailyReward::slotPlaces);
}

MB_REGISTER_COMPONENT(Popup_DailyReward, &Popup_DailyReward::DescribeFields);
