// A daily-sale slot: its look from the stored offer, and buying it for gold.
#include "game/screens/ShopDailySaleItem.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/player/PlayerPrefsData.h"
#include "game/player/SaveData.h"
#include "game/screens/ShopWarning.h"
#include "game/ui/CommonButton.h"
#include "game/ui/NullSafe.h"
#include "game/ui/Utils.h"

// Shows one stored daily offer and sells it once for gold. Init reads the position's keys from the
// preferences, looks the row up in the store table and fills the widgets; the buy button then
// leads to BuyItem, which charges the gold, hands the item to Utils::BuyItem and marks the slot
// sold. The two methods share _data, _count and _index, so Init has to run before a purchase can
// go through. The sold-out flag lives in the preferences, where both methods read it.
MB_REGISTER_COMPONENT(ShopDailySaleItem, &ShopDailySaleItem::DescribeFields);

using CustomUtils::Utils;
using SaleType = ConstValue::SHOP_SALE_TYPE;

namespace {

using null_safe::Show;

}  // namespace

void ShopDailySaleItem::DescribeFields(engine::ComponentFields<ShopDailySaleItem>& fields) {
    fields.Add("buyon", &ShopDailySaleItem::buyon)
        .Add("buyoff", &ShopDailySaleItem::buyoff)
        .Add("icon", &ShopDailySaleItem::icon)
        .Add("text_count", &ShopDailySaleItem::text_count)
        .Add("goPrice", &ShopDailySaleItem::goPrice)
        .Add("text_price", &ShopDailySaleItem::text_price)
        .Add("gofree", &ShopDailySaleItem::gofree);
}

// The four key builders append the position to a fixed prefix, so position 2 gives
// "ShopDailySlot2" here. Saved offers are found by these exact strings, and a changed prefix would
// lose them.
std::string ShopDailySaleItem::SlotKey(int position) {
    return engine::Format("ShopDailySlot{0}", position);
}
std::string ShopDailySaleItem::SlotOnKey(int position) {
    return engine::Format("ShopDailySlotOn{0}", position);
}
std::string ShopDailySaleItem::SlotCountKey(int position) {
    return engine::Format("ShopDailySlotCount{0}", position);
}
std::string ShopDailySaleItem::PieceKey(int position) {
    return engine::Format("ShopDailyPiece{0}", position);
}

void ShopDailySaleItem::Init(int index) {
    _index = index;
    // The button is wired on the first call only, so Init can run again for a new offer. The
    // handler captures this rather than the offer, so a tap buys whatever the latest Init stored.
    if (!_isInit) {
        _isInit = true;
        if (buyon != nullptr) {
            buyon->InitButton([this] { BuyItem(); });
        } else {
            engine::Log::Error("ShopDailySaleItem '" + GetObject().Path() + "': no buy button");
        }
    }
    const int key = PlayerPrefsData::GetIntData(SlotKey(index), 0);
    const DataTable* tables =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    const StoreData* row = tables != nullptr ? tables->dic_StoreData.find(key) : nullptr;
    if (row == nullptr) {
        // No offer could be drawn for this position (the table has no row for it): an empty
        // slot is left out rather than sold as nothing.
        _data.reset();
        _count = 0;
        GetObject().SetActive(false);
        return;
    }
    GetObject().SetActive(true);
    _data = *row;
    ShowSoldOut(PlayerPrefsData::GetIntData(SlotOnKey(index), 0) == 1);

    _count = PlayerPrefsData::GetIntData(SlotCountKey(index), 0);
    if (text_count != nullptr) {
        text_count->SetText(Utils::GetCommaFormat(_count));
    }
    Show(goPrice, _data->price > 0);
    Show(gofree, _data->price <= 0);
    if (text_price != nullptr) {
        text_price->SetText(Utils::GetBalanceString(std::to_string(_data->price * _count)));
    }

    std::string sprite;
    switch (static_cast<SaleType>(_data->saleType)) {
        case SaleType::GEM:
            sprite = "common_icon_gem";
            break;
        case SaleType::GOLD:
            sprite = "common_icon_gold";
            if (text_count != nullptr) {
                // Replaces the comma-formatted count set above, so that gold amounts read in the
                // same format as the price.
                text_count->SetText(Utils::GetBalanceString(std::to_string(_count)));
            }
            break;
        case SaleType::PIECE:
            // The stored piece number counts from 0 and the sprite names from 1: a stored 0 gives
            // "common_icon_piece_tank1". BuyItem passes the stored number on unshifted.
            sprite = engine::Format("common_icon_piece_tank{0}",
                                    PlayerPrefsData::GetIntData(PieceKey(index), 0) + 1);
            break;
        case SaleType::RANDOM_PIECE:
            sprite = "common_icon_piece";
            break;
    }
    if (icon != nullptr && !sprite.empty()) {
        icon->SetSprite(Utils::GetImageInAtlas("CommonUIAtlas", sprite));
    }
}

void ShopDailySaleItem::BuyItem() {
    if (!_data || SaveData::baseData == nullptr) {
        engine::Log::Error("ShopDailySaleItem '" + GetObject().Path() + "': nothing to buy");
        return;
    }
    if (PlayerPrefsData::GetIntData(SlotOnKey(_index), 0) == 1) {
        return;  // sold out already; a second tap in the same frame must not buy twice
    }
    // The count is widened before the multiplication, so the product is formed in 64 bits: 100,000
    // x 50,000 gives 5,000,000,000, which a 32-bit int cannot hold.
    const std::int64_t cost = std::int64_t{_count} * _data->price;
    // SetGold takes a change, hence the minus sign; on false the slot stays on sale.
    if (!SaveData::baseData->SetGold(-cost)) {
        ShopWarning::Show(E_LocalizeKey::LackOfMoney);
        return;
    }
    // PIECE serves both piece kinds: a RANDOM_PIECE offer is handed on as a PIECE with the number
    // stored under PieceKey, so no random choice is made here.
    SaleType type = SaleType::PIECE;
    int piece = 0;
    switch (static_cast<SaleType>(_data->saleType)) {
        case SaleType::GOLD:
            type = SaleType::GOLD;
            break;
        case SaleType::GEM:
            type = SaleType::GEM;
            break;
        case SaleType::PIECE:
        case SaleType::RANDOM_PIECE:
            piece = PlayerPrefsData::GetIntData(PieceKey(_index), 0);
            break;
    }
    Utils::BuyItem(ShopWarning::Text(E_LocalizeKey::PurchaseCompleteTitle),
                   ShopWarning::Text(E_LocalizeKey::PurchaseCompleteDesc), type, _count, piece);
    PlayerPrefsData::SetIntData(SlotOnKey(_index), 1);
    ShowSoldOut(true);
}

void ShopDailySaleItem::ShowSoldOut(bool soldOut) {
    if (buyon != nullptr) {
        buyon->GetObject().SetActive(!soldOut);
    }
    Show(buyoff, soldOut);
}
