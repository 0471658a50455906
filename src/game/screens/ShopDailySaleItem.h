// One slot of the shop's daily sale: the offered item with its amount and gold price, bought
// once per offer, after which it shows as sold out.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/data/StoreData.h"

namespace engine {
class Image;
class SceneObject;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;

// The offer itself lives in the preferences store under the slot's position (see the keys
// below), so it survives restarts; Popup_Shop draws it and this slot shows and sells it.
class ShopDailySaleItem : public engine::Component {
  public:
    // Set in the template.
    CommonButton* buyon = nullptr;          // the buy button
    engine::SceneObject* buyoff = nullptr;  // the sold-out look
    engine::Image* icon = nullptr;
    engine::Text* text_count = nullptr;
    engine::SceneObject* goPrice = nullptr;
    engine::Text* text_price = nullptr;
    engine::SceneObject* gofree = nullptr;

    /// The preferences keys of daily position `position` (from 1).
    [[nodiscard]] static std::string SlotKey(int position);       // "ShopDailySlot{0}"
    [[nodiscard]] static std::string SlotOnKey(int position);     // "ShopDailySlotOn{0}"
    [[nodiscard]] static std::string SlotCountKey(int position);  // "ShopDailySlotCount{0}"
    [[nodiscard]] static std::string PieceKey(int position);      // "ShopDailyPiece{0}"

    /// Shows the offer stored for position `index` (from 1): item, amount, price, sold out or
    /// not. A position whose stored row is not in the store table hides the slot.
    void Init(int index);
    /// Pays the offer's gold and shows the item in the reward popup, which grants it; then the
    /// slot is sold out. Too little gold shows the lack-of-money warning and buys nothing.
    void BuyItem();

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] int Count() const { return _count; }
    [[nodiscard]] const std::optional<StoreData>& Data() const { return _data; }

    static void DescribeFields(engine::ComponentFields<ShopDailySaleItem>& fields);

  private:
    void ShowSoldOut(bool soldOut);

    bool _isInit = false;
    std::optional<StoreData> _data;
    int _count = 0;
    int _index = 0;
};
