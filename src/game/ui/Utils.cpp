// The shared utilities: lookups, texts, fuel, stage start, purchases and reward lines.
#include "game/ui/Utils.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/app/MainController.h"
#include "game/combat/TankSkillValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "game/screens/Popup_CommonReward.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Warning.h"

namespace CustomUtils {

float Utils::GetBuffValue(const TankInfo* tankInfo) {
    return TankSkillValue::GetBuffValue(tankInfo);
}

namespace {

// Gives the loaded tables or logs and returns null, so callers must check the result. The lookup
// is repeated on each call and no pointer is kept.
DataTable* Tables() {
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        engine::Log::Error("Utils: the tables are not loaded");
        return nullptr;
    }
    return TableController::instance->dataTable;
}

std::string TwoDigits(int value) {
    return engine::FormatNumber(value, "D2");
}

/// A whole number from min to max, both included, by the engine's draw.
int DrawInclusive(int min, int max) {
    // Range excludes its upper bound, hence the + 1: min 2 and max 5 draw from 2 to 5. `max` must
    // stay below the largest int, or the addition overflows.
    return engine::Random::Global().Range(min, max + 1);
}

}  // namespace

// Descends one level of direct children per name. The first child with a matching name is taken
// and there is no backtracking: if two siblings share a name, only the first one's children are
// searched for the next name. An empty list returns `root` itself.
engine::Transform* Utils::GetChildByPath(engine::Transform* root,
                                         const std::vector<std::string>& children) {
    if (root == nullptr) {
        engine::Log::Error("root is null");
    }
    engine::Transform* current = root;
    for (const std::string& name : children) {
        // A null root and a name missing at the previous level both stop the walk here and lead to
        // the same failure log below.
        if (current == nullptr) {
            break;
        }
        engine::Transform* next = nullptr;
        for (std::size_t i = 0; i < current->ChildCount(); ++i) {
            engine::Transform* child = current->GetChild(i);
            if (child->GetObject().Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
    }
    if (current != nullptr) {
        return current;
    }
    engine::Log::Error("Root Find Fail\n---------------------------------");
    // The whole requested path is logged, not just the level that failed.
    std::string names = "children : ";
    for (std::size_t i = 0; i < children.size(); ++i) {
        names += (i == 0 ? "" : ", ") + children[i];
    }
    engine::Log::Error(names);
    return nullptr;
}

// The canvas object is held weakly between calls, so the cache does not keep it alive. Once it has
// gone or been destroyed, the next call searches by name again.
engine::Transform* Utils::GetTankCanvasTrans() {
    engine::SceneObject* kept = transCanvas.Get();
    if (kept == nullptr || kept->IsDestroyed()) {
        kept = engine::SceneObject::Find("MainCanvas");
        transCanvas = engine::MakeWeak(kept);
    }
    if (kept == nullptr) {
        engine::Log::Error("Utils: no active object \"MainCanvas\"");
        return nullptr;
    }
    return &kept->GetTransform();
}

// The sorting layer's name doubles as the name of the scene object that carries the canvas. A
// layer without a name skips the search and ends in the same warning as a missing object.
engine::Canvas* Utils::GetCanvas(ConstValue::SORTLAYER_ORDER sortLayer) {
    const std::string_view name = ConstValue::NameOf(sortLayer);
    engine::SceneObject* object = name.empty() ? nullptr : engine::SceneObject::Find(name);
    if (object == nullptr) {
        engine::Log::Warning("Utils: no active canvas object \"" + std::string(name) + "\"");
        return nullptr;
    }
    return object->GetComponent<engine::Canvas>();
}

// Canvas units per screen pixel: a reference width of 1080 on a camera 720 pixels wide gives 1.5.
// This holds only while the scaler matches width alone (match value 0); in other modes, or without
// a canvas, scaler or camera, the ratio is 1.
float Utils::GetScreenRatio() {
    engine::Canvas* canvas = GetCanvas(ConstValue::SORTLAYER_ORDER::UICanvas);
    const engine::CanvasScaler* scaler =
        canvas != nullptr ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
    if (scaler == nullptr ||
        scaler->GetScreenMatchMode() != engine::ScreenMatchMode::MatchWidthOrHeight ||
        scaler->MatchWidthOrHeight() != 0) {
        return 1;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return 1;
    }
    return scaler->ReferenceResolution().x / static_cast<float>(camera->PixelWidth());
}

// Shortens by cutting digits off, never by rounding, and picks the unit from the digit count after
// commas are removed. "12,345" gives "12k", "1,234,567" gives "1234k" and "12,345,678" gives
// "12m", so up to four leading digits remain for k, m and b.
std::string Utils::GetBalanceString(std::string_view balance) {
    std::string digits;
    digits.reserve(balance.size());
    for (char c : balance) {
        if (c != ',') {
            digits.push_back(c);
        }
    }
    const std::size_t n = digits.size();
    if (n < 5) {
        // Short amounts come back exactly as passed, commas included: "1,234" stays "1,234".
        return std::string(balance);
    }
    if (n <= 7) {
        return digits.substr(0, n - 3) + "k";
    }
    if (n <= 10) {
        return digits.substr(0, n - 6) + "m";
    }
    if (n <= 13) {
        return digits.substr(0, n - 9) + "b";
    }
    // The last unit has no upper limit, so the leading part simply grows from 14 digits on.
    return digits.substr(0, n - 12) + "t";
}

std::string Utils::GetCommaFormat(std::int64_t tempNum) {
    // Zero bypasses the pattern because its '#' places print significant digits only, which would
    // leave nothing to show.
    return tempNum == 0 ? "0" : engine::FormatNumber(tempNum, "#,###");
}

std::shared_ptr<const engine::SpriteAtlas> Utils::GetAtlas(std::string_view atlasName) {
    return engine::Resources::Instance().LoadAtlas(atlasName);
}

std::shared_ptr<const engine::Sprite> Utils::GetImageInAtlas(std::string_view atlasName,
                                                             std::string_view spriteName) {
    return engine::Resources::Instance().LoadAtlasSprite(atlasName, spriteName);
}

// Starts at the largest unit that is not zero. `count` 2 limits the text to two units, and other
// values allow three. One day, 2 hours and 3 minutes read "01:02" or "01:02:03", so the same shape
// can mean days or hours, depending on the span.
std::string Utils::GetTimeText(engine::TimeSpan elapsedSpan, int count) {
    const int days = elapsedSpan.Days();
    const int hours = elapsedSpan.Hours();
    const int minutes = elapsedSpan.Minutes();
    const int seconds = elapsedSpan.Seconds();
    if (days > 0) {
        return count == 2 ? TwoDigits(days) + ":" + TwoDigits(hours)
                          : TwoDigits(days) + ":" + TwoDigits(hours) + ":" + TwoDigits(minutes);
    }
    if (hours > 0) {
        return count == 2 ? TwoDigits(hours) + ":" + TwoDigits(minutes)
                          : TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    }
    // Below one hour at most two units are left, so `count` no longer matters: 65 seconds read
    // "01:05" and 9 seconds "09".
    if (minutes > 0) {
        return TwoDigits(minutes) + ":" + TwoDigits(seconds);
    }
    return TwoDigits(seconds);
}

void Utils::Cal_FuelChargeTime() {
    if (SaveData::baseData == nullptr) {
        engine::Log::Error("Utils: fuel recharge without a loaded BaseData");
        return;
    }
    SaveData::baseData->ChargeFuelByTime();
}

// Exactly one route is taken: either the fuel is paid and `sucCallback` runs before this returns,
// or the warning opens and `lackFuelCallback` is left to its handler. When save data, popup
// controller or warning popup is missing, neither callback runs.
void Utils::MoveToGame(engine::Action<bool> lackFuelCallback, engine::Action<> sucCallback) {
    BaseData* baseData = SaveData::baseData.get();
    if (baseData == nullptr) {
        engine::Log::Error("Utils: a stage start without a loaded BaseData");
        return;
    }
    // The cost is passed as a negative change, and the result decides the route: true means the
    // stage may start, false is treated as too little fuel.
    if (baseData->SetFuel(-ConstValue::FUEL_VALUE_PER_STAGE, false)) {
        // The charge time is set before the callback, so whatever the callback starts already sees
        // the updated save data.
        baseData->SetFuelLastChargeTime(engine::Clock::Now(), false);
        sucCallback();
        return;
    }
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        engine::Log::Error("Utils: no popup controller for the lack-of-fuel warning");
        return;
    }
    auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    if (warning == nullptr) {
        return;
    }
    warning->OpenPopup();
    const DataTable* tables = Tables();
    // Missing tables leave the message blank, but the warning and its way to the shop still work.
    const std::string text =
        tables != nullptr ? tables->GetText(E_LocalizeKey::LackFuel_MoveShop) : std::string();
    warning->ShowMsg(
        text,
        [lackFuelCallback] {
            // The callback is captured by value, so the handler can outlive this call. It runs
            // before the shop is looked up and is therefore told even when no shop can be opened.
            lackFuelCallback(false);
            // The controller is read afresh because the one seen when the warning opened may have
            // been replaced by the time the handler runs.
            PopupController* controller = PopupController::instance;
            if (controller == nullptr) {
                return;
            }
            controller->BlockToLast();
            if (PopupBase* shop = controller->GetPopup<PopupBase>(E_POPUP::FuelShop)) {
                shop->OpenPopup();
            }
        },
        2);
}

// `piece` is used only for the two piece kinds; for gold and gems `tankType` keeps its default of
// -1. `valueMax` and `starIndex` also keep their defaults, as a purchase is neither a range nor
// tied to a star.
RewardItem Utils::MakeBuyItem(ConstValue::SHOP_SALE_TYPE type, int count, int piece) {
    RewardItem item;
    switch (type) {
        case ConstValue::SHOP_SALE_TYPE::GOLD:
            item.type = ConstValue::ITEM_TYPE::GOLD;
            break;
        case ConstValue::SHOP_SALE_TYPE::GEM:
            item.type = ConstValue::ITEM_TYPE::REDJAM;
            break;
        case ConstValue::SHOP_SALE_TYPE::PIECE:
        case ConstValue::SHOP_SALE_TYPE::RANDOM_PIECE:
            item.type = ConstValue::ITEM_TYPE::PIECE;
            item.tankType = piece;
            break;
    }
    item.value = count;
    return item;
}

// The purchase is handed over through the reward popup's Init, so without that popup nothing is
// granted here. The line is built first, and the popup must be open before it is filled.
void Utils::BuyItem(const std::string& title, const std::string& desc,
                    ConstValue::SHOP_SALE_TYPE type, int count, int piece) {
    const RewardItem item = MakeBuyItem(type, count, piece);
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        engine::Log::Error("Utils: no popup controller to show the purchase '" + title + "'");
        return;
    }
    popups->BlockToLast();
    PopupBase* reward = popups->GetPopup<PopupBase>(E_POPUP::CommonReward);
    if (reward == nullptr) {
        return;
    }
    reward->OpenPopup();
    // The popup is fetched as its base type, so one of the wrong class can be told from a missing
    // one and logged with the purchase's title.
    if (auto* common = dynamic_cast<Popup_CommonReward*>(reward)) {
        common->Init(title, desc, {item}, false, {});
    } else {
        engine::Log::Error("Utils: the popup of kind CommonReward is not a reward popup; '" +
                           title + "' was not granted");
    }
}

// Weighted choice: draws r from 0 to the row's `randomMax` and returns the first index whose
// running sum of rates reaches r. With rates 50, 30 and 20, r = 60 passes the first sum of 50 and
// stops at 80, giving index 1.
int Utils::GetRandomPieceIndex(int randomIndex) {
    const DataTable* tables = Tables();
    const RandomPieceRewardData* row =
        tables != nullptr ? tables->GetPieceRandomReward(randomIndex) : nullptr;
    if (row == nullptr) {
        return 0;
    }
    const int r = DrawInclusive(0, row->randomMax);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < row->rate.size(); ++i) {
        sum += row->rate[i];
        if (r <= sum) {
            return static_cast<int>(i);
        }
    }
    // A draw above the sum of all rates falls back to index 0, the same answer as a missing row.
    return 0;
}

// Resolves the stage being played to its table row and leaves the rules to the other overload. An
// empty list can therefore mean a failed lookup, which is logged, as well as a stage without
// rewards.
std::vector<RewardItem> Utils::GetRewardItemList(bool isResult, int beforeStar, int star) {
    const MainController* main = MainController::instance;
    if (main == nullptr || !main->curStage.has_value()) {
        engine::Log::Error("Utils: reward lines asked for without a current stage");
        return {};
    }
    const DataTable* tables = Tables();
    const StageData* row =
        tables != nullptr ? tables->dic_StageData.find(main->curStage->stageIndex) : nullptr;
    if (row == nullptr) {
        engine::Log::Error("Utils: the stage table has no stage " +
                           std::to_string(main->curStage->stageIndex));
        return {};
    }
    return GetRewardItemList(*row, isResult, beforeStar, star);
}

// With `isResult` false this lists what the stage offers, piece rewards as ranges and stars
// ignored. With true it lists what this run earned: a star's reward counts only if the star is
// new, and clear rewards come on every call. Going from 1 star to 3 gives the gem and third-star
// lines but not the first star's gold.
std::vector<RewardItem> Utils::GetRewardItemList(const StageData& stage, bool isResult,
                                                 int beforeStar, int star) {
    std::vector<RewardItem> list;
    const DataTable* tables = Tables();
    const bool improved = beforeStar < star;
    // A missing piece row is logged and drops just that line; the rest of the list is still built.
    const auto pieceRow = [&](int index) -> const RewardPieceData* {
        const RewardPieceData* row =
            tables != nullptr ? tables->dic_RewardPieceData.find(index) : nullptr;
        if (row == nullptr) {
            engine::Log::Error("Utils: stage " + std::to_string(stage.stageIndex) +
                               " names reward-piece row " + std::to_string(index) +
                               ", which the table lacks");
        }
        return row;
    };

    if (stage.rewardGold_star1 > 0 && (!isResult || (beforeStar <= 0 && improved))) {
        list.push_back({ConstValue::ITEM_TYPE::GOLD, -1, stage.rewardGold_star1, 0, 0});
    }
    if (stage.rewardGem_star2 > 0 && (!isResult || (star > 1 && beforeStar <= 1 && improved))) {
        list.push_back({ConstValue::ITEM_TYPE::REDJAM, -1, stage.rewardGem_star2, 0, 1});
    }
    // The third star is new only when this run has it and the earlier best did not.
    const bool thirdWon = star > 2 && beforeStar <= 2 && improved;
    if (stage.rewardPiece_star3 > 0) {
        if (const RewardPieceData* row = pieceRow(stage.rewardPiece_star3)) {
            RewardItem item{ConstValue::ITEM_TYPE::PIECE, row->pieceType, row->min, row->max, 2};
            if (!isResult) {
                list.push_back(item);
            } else {
                // The draw happens before `thirdWon` is checked, so a result call uses up one
                // random number even when the star was not won. Moving it inside the condition
                // would shift later draws from the shared generator.
                const int drawn = DrawInclusive(row->min, row->max);
                if (thirdWon && drawn > 0) {
                    // Both ends take the drawn amount, turning the range into a fixed number: a
                    // row of 3 to 8 that draws 5 is listed as 5 to 5.
                    item.value = item.valueMax = drawn;
                    list.push_back(item);
                }
            }
        }
    } else if (stage.rewardTank_star3 > 0 && (!isResult || thirdWon)) {
        // The tank is considered only when the stage names no third-star piece row; a piece row
        // that is named but missing from the table does not bring the tank in instead.
        list.push_back({ConstValue::ITEM_TYPE::TANK, stage.rewardTank_star3, 1, 0, 2});
    }
    if (stage.rewardGold_Clear > 0) {
        list.push_back({ConstValue::ITEM_TYPE::GOLD, -1, stage.rewardGold_Clear, 0, -1});
    }
    if (stage.rewardPiece_Clear > 0) {
        if (const RewardPieceData* row = pieceRow(stage.rewardPiece_Clear)) {
            RewardItem item{ConstValue::ITEM_TYPE::PIECE, row->pieceType, row->min, row->max, -1};
            if (!isResult) {
                // A draw of 0 adds no line, so a row whose minimum is 0 may yield nothing.
                list.push_back(item);
            } else if (const int drawn = DrawInclusive(row->min, row->max); drawn > 0) {
                item.value = item.valueMax = drawn;
                list.push_back(item);
            }
        }
    }
    return list;
}

}  // namespace CustomUtils
