// The world screen's interface: wallet texts that follow the saved wallet, level and chapter,
// the bottom bar's pages, the fuel shop and daily gift, and the first arrival's offers.
#include "game/screens/WorldUIController.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/app/NotiTimeCheck.h"
#include "game/app/SceneController.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/PlayerPrefsData.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/player/ePlayerPrefsData.h"
#include "game/ui/CommonButton.h"
#include "game/ui/E_POPUP.h"
#include "game/ui/NullSafe.h"
#include "game/ui/PopupBase.h"
#include "game/ui/PopupController.h"
#include "game/ui/Utils.h"

// Drives the world screen's interface from the saved wallet, the player's progress and the data
// tables. Awake registers the object with the popup controller and runs Init, which wires the
// buttons and selects the map. While the object is enabled it listens to the wallet values, and
// each notification redraws its text from the save. _bottomType is the shared state: it decides
// which page UpdateBottomButton closes, and whether a popup opens over the map or over a page. The
// daily-gift check is only requested through _giftCheckPending; Update starts it once the mark's
// object is active.
MB_REGISTER_COMPONENT(WorldUIController, &WorldUIController::DescribeFields);

void WorldUIController::DescribeFields(engine::ComponentFields<WorldUIController>& fields) {
    using W = WorldUIController;
    fields.Add("goSubUI", &W::goSubUI)
        .Add("goBack", &W::goBack)
        .Add("go_fuel_ChargeTime", &W::go_fuel_ChargeTime)
        .Add("text_fuel_CurFuel", &W::text_fuel_CurFuel)
        .Add("button_fuelShop", &W::button_fuelShop)
        .Add("text_gem_CurGem", &W::text_gem_CurGem)
        .Add("button_gemShop", &W::button_gemShop)
        .Add("text_gold_CurGold", &W::text_gold_CurGold)
        .Add("button_goldShop", &W::button_goldShop)
        .Add("button_leaderboard", &W::button_leaderboard)
        .Add("button_setting", &W::button_setting)
        .Add("button_guide", &W::button_guide)
        .Add("button_dailygift", &W::button_dailygift)
        .Add("goDailyGiftNoti", &W::goDailyGiftNoti)
        .Add("dailyGiftNoti", &W::dailyGiftNoti)
        .Add("text_curStageName", &W::text_curStageName)
        .Add("text_curStage", &W::text_curStage)
        .Add("text_level", &W::text_level)
        .Add("slider_exp", &W::slider_exp)
        .Add("text_exp", &W::text_exp)
        .Add("goBottomOn", &W::goBottomOn)
        .Add("goBottomOff", &W::goBottomOff)
        .Add("shop", &W::shop)
        .Add("inven", &W::inven)
        .Add("world", &W::world);
}

namespace {

using null_safe::SetText;
using null_safe::Show;

// A button left unset is skipped, so the others still get their handlers.
void Bind(CommonButton* button, engine::Action<> action) {
    if (button != nullptr) {
        button->InitButton(std::move(action));
    }
}

// A gift is due strictly after its time, not at that very moment, and never without a loaded save.
bool DailyGiftDue() {
    return SaveData::baseData != nullptr &&
           SaveData::baseData->dailyGiftNextTime < engine::Clock::Now();
}

}  // namespace

void WorldUIController::Register() {
    if (PopupController::instance != nullptr) {
        PopupController::instance->worldUI = engine::MakeWeak(this);
    }
}

void WorldUIController::Awake() {
    Register();
    Init();
}

void WorldUIController::OnDestroy() {
    // The slot is cleared only while it still refers to this object, so that another interface
    // registered in the meantime stays in place.
    if (PopupController::instance != nullptr && PopupController::instance->worldUI.Get() == this) {
        PopupController::instance->worldUI = {};
    }
}

void WorldUIController::OpenOverBlock(E_POPUP kind) {
    if (PopupController::instance == nullptr) {
        return;
    }
    PopupController::instance->BlockToLast();
    if (PopupBase* popup = PopupController::instance->GetPopup<PopupBase>(kind)) {
        popup->OpenPopup();
    }
}

void WorldUIController::Init() {
    if (_isInit) {
        return;
    }
    // Set before the work starts, so a call that comes back here during Init returns at once.
    _isInit = true;
    BaseController::Init();

    Bind(button_fuelShop, [this] { OnButtonDown_FuelShop(); });
    Bind(button_gemShop, [this] { UpdateBottomButton(BottomType::eShop); });
    Bind(button_goldShop, [this] { UpdateBottomButton(BottomType::eShop); });
    Bind(button_setting, [] { OpenOverBlock(E_POPUP::Option); });
    Bind(button_guide, [] { OpenOverBlock(E_POPUP::Tutorial); });
    Bind(button_dailygift, [this] { OnButtonDown_DailyGift(); });
    Bind(shop, [this] { UpdateBottomButton(BottomType::eShop); });
    Bind(inven, [this] { UpdateBottomButton(BottomType::eInven); });
    Bind(world, [this] { UpdateBottomButton(BottomType::eWorld); });

    // Hidden until the gift check calls UpdateDailyGift.
    Show(goDailyGiftNoti, false);
    // _bottomType already is eWorld, so no page gets closed; the call is needed to set the bar's
    // looks, hide the back object and request the first gift check.
    UpdateBottomButton(BottomType::eWorld);

    if (PlayerPrefsData::GetIntData(ePlayerPrefsData::Tutorial, 0) == 0) {
        // First run: the guide's first page. The tutorial offers the daily gift as it closes.
        PlayerPrefsData::SetIntData(ePlayerPrefsData::Tutorial, 1);
        if (PopupController::instance != nullptr) {
            PopupController::instance->BlockToLast();
            (void)PopupController::instance->GetPopup<PopupBase>(E_POPUP::Tutorial);
        }
    } else if (SceneController* scenes = SceneController::Instance();
               scenes != nullptr && scenes->isStartGameToWorld) {
        // Cleared whether or not a gift is due, so one arrival is used up by one look at the gift
        // time.
        scenes->isStartGameToWorld = false;
        if (DailyGiftDue()) {
            OnButtonDown_DailyGift();
        }
    }
}

void WorldUIController::OnEnable() {
    // The argument is ignored by all three. Calling them here catches up with wallet changes made
    // while the object was off and not listening.
    UpdateFuel(0);
    UpdateGem(0);
    UpdateGold(0);
    // _observed doubles as the mark that the listeners are attached, which prevents adding them
    // twice. Without a save nothing is attached, and the next OnEnable tries again.
    if (SaveData::baseData != nullptr && _observed == nullptr) {
        _observed = SaveData::baseData.get();
        _observed->fuelLastChargeTimeValue.onNotify().Add(this, &WorldUIController::UpdateFuel);
        _observed->curGemValue.onNotify().Add(this, &WorldUIController::UpdateGem);
        _observed->curGoldValue.onNotify().Add(this, &WorldUIController::UpdateGold);
    }
    // These texts have no listener here, so switching the screen on is what brings them up to
    // date.
    UpdateStageTexts();
    if (_bottomType == BottomType::eWorld) {
        _giftCheckPending = true;  // switching off stopped the check's frame task
    }
}

void WorldUIController::OnDisable() {
    if (_observed != nullptr) {
        // The listeners are removed from the object they were added to, not from whatever
        // SaveData::baseData holds now. The pointer does not own that object, which therefore has
        // to live until this point.
        _observed->fuelLastChargeTimeValue.onNotify().Remove(this, &WorldUIController::UpdateFuel);
        _observed->curGemValue.onNotify().Remove(this, &WorldUIController::UpdateGem);
        _observed->curGoldValue.onNotify().Remove(this, &WorldUIController::UpdateGold);
        _observed = nullptr;
    }
}

void WorldUIController::Update() {
    // The request stays pending across frames until the mark's object is active in the hierarchy.
    if (_giftCheckPending && dailyGiftNoti != nullptr &&
        dailyGiftNoti->GetObject().ActiveInHierarchy()) {
        // Taken back before the start, so one request starts the check once and not again every
        // frame.
        _giftCheckPending = false;
        if (SaveData::baseData != nullptr) {
            dailyGiftNoti->Init(SaveData::baseData->dailyGiftNextTime,
                                [this] { UpdateDailyGift(); });
        }
    }
}

void WorldUIController::UpdateStageTexts() {
    const UserInfo* user =
        MainController::instance != nullptr ? MainController::instance->userInfo() : nullptr;
    const DataTable* table =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    if (user == nullptr || table == nullptr) {
        return;
    }
    // A value of 0 does not by itself tell a cleared stage 0 from no clear at all, which is why
    // the clear count of stage 0 is asked as well. With 24 here the text shows 25.
    const int cleared = user->clearedStage();
    // The chapter name is found in two steps, from stage to chapter number to chapter row. If
    // either row is missing, the old text stays.
    if (const StageData* stage = table->dic_StageData.find(cleared)) {
        if (const WorldMapData* chapter = table->dic_WorldMapData.find(stage->chapter)) {
            SetText(text_curStageName,
                    engine::Format("{0}. {1}", stage->chapter, chapter->chapterName));
        }
    }
    // The highest stage cleared as its button numbers it (stage 0 is "1"; none before the
    // first clear), out of every stage of the map.
    const bool anyClear = cleared != 0 || user->GetStageClearCount(0) > 0;
    SetText(text_curStage,
            engine::Format("{0} : {1} / {2}", table->GetText(E_LocalizeKey::TopStage),
                           anyClear ? cleared + 1 : 0, table->dic_StageData.size()));
    if (SaveData::baseData == nullptr) {
        return;
    }
    const BaseData& wallet = *SaveData::baseData;
    SetText(text_level, std::to_string(wallet.userLevel));
    const LevelData* level = table->dic_LevelData.find(wallet.userLevel);
    // A level without a row counts as needing 0. With 30 of 120 points the bar stands at 0.25;
    // with a need of 0 it is full and the text reads "30 / 0".
    const int need = level != nullptr ? level->userExp : 0;
    if (slider_exp != nullptr) {
        // A level without a requirement (the last) shows a full bar instead of dividing by 0.
        slider_exp->SetValue(
            need > 0 ? static_cast<float>(wallet.userExp) / static_cast<float>(need) : 1.0f);
    }
    SetText(text_exp, engine::Format("{0} / {1}", wallet.userExp, need));
}

// Attached to the time of the last fuel charge, so the value passed is that time and not an amount
// of fuel; the amount is read from the save.
void WorldUIController::UpdateFuel(std::int64_t /*value*/) {
    if (SaveData::baseData == nullptr) {
        return;
    }
    const int fuel = SaveData::baseData->curFuel;
    // The charge time is shown only while there is fuel left to refill.
    Show(go_fuel_ChargeTime, fuel < ConstValue::FUEL_MAX);
    SetText(text_fuel_CurFuel, engine::Format("{0} / {1}", fuel, ConstValue::FUEL_MAX));
}

void WorldUIController::UpdateGem(int /*value*/) {
    if (SaveData::baseData != nullptr) {
        SetText(text_gem_CurGem, CustomUtils::Utils::GetCommaFormat(SaveData::baseData->curGem));
    }
}

void WorldUIController::UpdateGold(std::int64_t /*value*/) {
    if (SaveData::baseData != nullptr) {
        SetText(text_gold_CurGold, CustomUtils::Utils::GetCommaFormat(SaveData::baseData->curGold));
    }
}

void WorldUIController::UpdateDailyGift() {
    Show(goDailyGiftNoti, DailyGiftDue());
}

void WorldUIController::UpdateBottomButton(BottomType type) {
    // Runs before _bottomType changes, because the old value names the page to close. Pressing the
    // button of the open page closes it and opens it again. The weak references give nullptr for a
    // page that no longer exists.
    if (_bottomType == BottomType::eShop || _bottomType == BottomType::eInven) {
        PopupBase* page = _bottomType == BottomType::eShop ? _popup_shop.Get() : _popup_inven.Get();
        if (page != nullptr) {
            page->ClosePopup(false);
        }
    }
    _bottomType = type;
    for (std::size_t i = 0; i < 3; ++i) {
        // The position in both lists is the numeric value of BottomType, so the lists in the scene
        // have to follow the order of that enum. A shorter list just leaves the rest out.
        const bool on = static_cast<int>(i) == static_cast<int>(type);
        if (i < goBottomOff.size()) {
            Show(goBottomOff[i], !on);
        }
        if (i < goBottomOn.size()) {
            Show(goBottomOn[i], on);
        }
    }
    // Both start hidden, and each path shows its own only once it gets that far: if the page
    // cannot be had, neither is shown.
    Show(goSubUI, false);
    Show(goBack, false);
    if (type == BottomType::eWorld) {
        Show(goSubUI, true);
        _giftCheckPending = true;
        // Called directly so that the check can start at once; if the mark is not active yet, the
        // request waits for a later frame.
        Update();
        return;
    }
    if (PopupController::instance == nullptr) {
        return;
    }
    const E_POPUP kind = type == BottomType::eInven ? E_POPUP::Inven : E_POPUP::Shop;
    PopupBase* page = PopupController::instance->GetPopup<PopupBase>(kind);
    (type == BottomType::eInven ? _popup_inven : _popup_shop) = engine::MakeWeak(page);
    if (page == nullptr) {
        return;
    }
    page->OpenPopup();
    GetTransform().SetAsLastSibling();  // the bottom bar stays over the page
    Show(goBack, true);
}

void WorldUIController::OnButtonDown_FuelShop() {
    if (PopupController::instance == nullptr) {
        return;
    }
    // Over the shop or inventory page this bar was moved to the end of the siblings, so the block
    // layer has to be moved last too before the popup opens. On the map the bar itself steps back
    // instead.
    if (_bottomType != BottomType::eWorld) {
        PopupController::instance->BlockToLast();
    }
    if (PopupBase* popup = PopupController::instance->GetPopup<PopupBase>(E_POPUP::FuelShop)) {
        popup->OpenPopup();
    }
    if (_bottomType == BottomType::eWorld) {
        GetTransform().SetAsFirstSibling();  // behind the popups
    }
}

void WorldUIController::OnButtonDown_DailyGift() {
    if (PopupController::instance == nullptr) {
        return;
    }
    if (PopupBase* popup = PopupController::instance->GetPopup<PopupBase>(E_POPUP::DailyReward)) {
        popup->OpenPopup();
    }
    // Only on the map does the bar go behind the popups; over a page it keeps the place that
    // UpdateBottomButton gave it.
    if (_bottomType == BottomType::eWorld) {
        GetTransform().SetAsFirstSibling();
    }
}
