// The world screen's interface over the map: wallet, level and chapter, the buttons of the
// settings, guide, daily gift and fuel shop, and the bottom bar between the map, the shop page
// and the inventory page. It lives under the popup canvas among the popups and is created once
// per run; the world scene switches it on and off.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Weak.h"
#include "game/data/BaseController.h"
#include "game/player/ListenerList.h"
#include "game/screens/BottomType.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;
class NotiTimeCheck;
class BaseData;
class PopupBase;
enum class E_POPUP : std::int32_t;

class WorldUIController : public BaseController {
  public:
    engine::SceneObject* goSubUI = nullptr;
    engine::SceneObject* goBack = nullptr;
    engine::SceneObject* go_fuel_ChargeTime = nullptr;
    engine::Text* text_fuel_CurFuel = nullptr;
    CommonButton* button_fuelShop = nullptr;
    engine::Text* text_gem_CurGem = nullptr;
    CommonButton* button_gemShop = nullptr;
    engine::Text* text_gold_CurGold = nullptr;
    CommonButton* button_goldShop = nullptr;
    /// Nothing is attached to it here.
    CommonButton* button_leaderboard = nullptr;
    CommonButton* button_setting = nullptr;
    CommonButton* button_guide = nullptr;
    CommonButton* button_dailygift = nullptr;
    engine::SceneObject* goDailyGiftNoti = nullptr;
    NotiTimeCheck* dailyGiftNoti = nullptr;
    engine::Text* text_curStageName = nullptr;
    engine::Text* text_curStage = nullptr;
    engine::Text* text_level = nullptr;
    engine::Slider* slider_exp = nullptr;
    engine::Text* text_exp = nullptr;
    /// The highlighted and plain look of the three bottom buttons, by BottomType.
    std::vector<engine::SceneObject*> goBottomOn;
    std::vector<engine::SceneObject*> goBottomOff;
    CommonButton* shop = nullptr;
    CommonButton* inven = nullptr;
    CommonButton* world = nullptr;

    /// Makes this the popup controller's world interface (PopupController::worldUI).
    void Register();
    /// Once per run: the button handlers, the map page, and the first-run tutorial or the
    /// daily gift of the first arrival.
    void Init() override;
    void InitCache() override {}

    /// Listeners of the wallet values; they show the saved wallet, not the value passed.
    void UpdateFuel(std::int64_t value);
    void UpdateGem(int value);
    void UpdateGold(std::int64_t value);
    /// Shows the daily-gift mark exactly while a gift is due.
    void UpdateDailyGift();
    /// Opens the fuel shop (over the shop or inventory page behind the block layer).
    void OnButtonDown_FuelShop();
    /// Opens the daily reward popup.
    void OnButtonDown_DailyGift();
    /// Switches the bottom bar to `type`: closes the shop or inventory page that was open and
    /// opens the new one, or shows the map's own interface.
    void UpdateBottomButton(BottomType type);

    [[nodiscard]] BottomType bottomType() const { return _bottomType; }

    static void DescribeFields(engine::ComponentFields<WorldUIController>& fields);

  protected:
    void Awake() override;
    void OnEnable() override;
    /// Starts the daily-gift check once its object is active (it cannot start earlier).
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    /// Moves the block layer last, then gets the popup of `kind` and opens it.
    static void OpenOverBlock(E_POPUP kind);
    void UpdateStageTexts();

    engine::Weak<PopupBase> _popup_shop;
    engine::Weak<PopupBase> _popup_inven;
    BottomType _bottomType = BottomType::eWorld;
    bool _isInit = false;
    BaseData* _observed = nullptr;
    bool _giftCheckPending = false;
};
