// Utilities shared by the battle and the meta screens: widget and canvas lookups, number and
// count-down texts, sprites from atlases, fuel recharge, paying a stage's fuel, showing a
// purchase, drawing a random tank piece and the reward lines of a stage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/Weak.h"
#include "game/data/ConstValue.h"
#include "game/ui/RewardItem.h"

namespace engine {
class Canvas;
class SceneObject;
class Sprite;
class SpriteAtlas;
class Transform;
}  // namespace engine
struct StageData;
struct TankInfo;

namespace CustomUtils {

class Utils {
  public:
    Utils() = delete;

    /// A tank's skill value from its kind's four skill columns, level, merge level and the
    /// battle's reinforcements (the calculation lives with the tanks, in TankSkillValue).
    [[nodiscard]] static float GetBuffValue(const TankInfo* tankInfo);

    /// The object of "MainCanvas", kept after the first lookup; empty again once it is freed
    /// (after a scene change), which makes the next lookup find the new one.
    static inline engine::Weak<engine::SceneObject> transCanvas;

    /// The descendant reached from `root` by the child names in order (direct children, first
    /// match by index; inactive ones count), `root` itself for no names. nullptr on failure,
    /// which logs "Root Find Fail" and the names asked for.
    [[nodiscard]] static engine::Transform* GetChildByPath(
        engine::Transform* root, const std::vector<std::string>& children);
    /// The transform of the active object "MainCanvas" (the battle's tank canvas), or nullptr.
    [[nodiscard]] static engine::Transform* GetTankCanvasTrans();
    /// The canvas on the active object named after `sortLayer` ("UICanvas"), or nullptr.
    [[nodiscard]] static engine::Canvas* GetCanvas(ConstValue::SORTLAYER_ORDER sortLayer);
    /// The UI reference width over the main camera's pixel width when the interface canvas
    /// matches the width alone; 1 otherwise.
    [[nodiscard]] static float GetScreenRatio();

    /// A whole number's text shortened with k, m, b or t by cutting digits (never rounding):
    /// "12,345" gives "12k", "10000000" gives "10m"; under five digits it is returned as given.
    [[nodiscard]] static std::string GetBalanceString(std::string_view balance);
    /// Thousands grouped by commas: 1000000 gives "1,000,000", 0 gives "0".
    [[nodiscard]] static std::string GetCommaFormat(std::int64_t tempNum);

    /// The atlas "Atlases/<atlasName>", or nullptr (logged by the loader).
    [[nodiscard]] static std::shared_ptr<const engine::SpriteAtlas> GetAtlas(
        std::string_view atlasName);
    /// A sprite of the atlas "Atlases/<atlasName>", or nullptr when the atlas or the sprite is
    /// missing (logged by the loader).
    [[nodiscard]] static std::shared_ptr<const engine::Sprite> GetImageInAtlas(
        std::string_view atlasName, std::string_view spriteName);

    /// A count-down text of two-digit numbers: days:hours[:minutes], hours:minutes[:seconds]
    /// (the third part unless `count` is 2), minutes:seconds, or the seconds alone.
    [[nodiscard]] static std::string GetTimeText(engine::TimeSpan elapsedSpan, int count);

    /// Adds the fuel regenerated since the last recharge (one per 360 s, never above 50) and
    /// moves the recharge clock, keeping the part of an interval already run.
    static void Cal_FuelChargeTime();
    /// Pays a stage's 5 fuel and calls `sucCallback`; without enough fuel shows the lack-of-fuel
    /// warning for 2 s and, once it has closed, calls `lackFuelCallback(false)` and opens the
    /// fuel shop. Never starts a stage without paying.
    static void MoveToGame(engine::Action<bool> lackFuelCallback = {},
                           engine::Action<> sucCallback = {});
    /// Shows a bought item (gold, gems or pieces of kind `piece`) in the reward popup, which
    /// grants it; the caller has taken the price.
    static void BuyItem(const std::string& title, const std::string& desc,
                        ConstValue::SHOP_SALE_TYPE type, int count, int piece);
    /// The reward line BuyItem shows for a purchase.
    [[nodiscard]] static RewardItem MakeBuyItem(ConstValue::SHOP_SALE_TYPE type, int count,
                                                int piece);
    /// A tank-kind index drawn by the weights of random-piece table row `randomIndex`; 0 when
    /// the row is missing or the draw falls past the weights.
    [[nodiscard]] static int GetRandomPieceIndex(int randomIndex);
    /// The reward lines of the current stage (MainController's curStage): every reward it can
    /// give, or with `isResult` the rewards won now by a clear with `star` stars after a best
    /// of `beforeStar`.
    [[nodiscard]] static std::vector<RewardItem> GetRewardItemList(bool isResult, int beforeStar,
                                                                   int star);
    /// The same for a given stage row.
    [[nodiscard]] static std::vector<RewardItem> GetRewardItemList(const StageData& stage,
                                                                   bool isResult, int beforeStar,
                                                                   int star);
};

}  // namespace CustomUtils
