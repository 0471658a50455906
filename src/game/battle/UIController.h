// The battle HUD: stage, play time and gauge, balance, gems and the in/out figure on top; the
// random-tank, refund and reinforce buttons below; the start countdown and the game buttons.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/FrameTask.h"
#include "game/data/BaseController.h"

namespace engine {
class AnimationPlayer;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

class CommonButton;
class MyTank;
class TankUpgradeButton;

class UIController : public BaseController {
  public:
    engine::Action<MyTank*> Del_RecycleTank;
    engine::Action<> Del_RandomTank;
    engine::Action<int> Del_Reinforce;

    static constexpr std::string_view EnableRandomButtonImageString = "common_button_blue_square2";
    static constexpr std::string_view EnableRefundButtonImageString = "common_button_red_square2";
    static constexpr std::string_view DisableButtonImageString = "common_button_gray_square";

    void Init() override;
    void InitCache() override;
    void InitLocalize() override;

    /// Clears the HUD for a new attempt; one frame.
    engine::FrameTask ResetGame();
    /// The start countdown: 0.5 s, then the "StartAnim" clip and 2 s (scaled time).
    engine::FrameTask ReadyGame();
    /// Hides the countdown layer.
    void StartGame();
    /// Shows the remaining play time (seconds) and its gauge.
    void SetTimer(float spareTime);
    /// The only ways the battle's working balance changes.
    void AddBalance(std::int64_t addAmount);
    void SubBalance(std::int64_t usedAmount);
    /// Redraws the in/out figure, the balance and the gem count.
    void RefreshTopUI();
    /// The selected tank (nullptr for none) and the refund button's look.
    void TankSelected(MyTank* selectedTank);
    /// One tank of that kind more, or less, on the grid.
    void CreateTank(int tankTableIndex);
    void RemoveTank(int tankTableIndex);
    /// Sets the global time scale back to 1.
    void SetWin_Lose(bool bWin, int star);
    /// The sum of every balance change of this attempt.
    [[nodiscard]] std::int64_t inOutBalance() const { return _inOutBalance; }

    /// The in/out text for a sum: "+  1100" or "-  8900".
    [[nodiscard]] static std::string InOutText(std::int64_t balance);

    // Read by tests and the bot (what the player sees).
    [[nodiscard]] MyTank* selectTank() const { return _selectTank; }
    [[nodiscard]] const std::vector<TankUpgradeButton*>& tankReinforceButton() const {
        return _tankReinforceButton;
    }
    [[nodiscard]] bool bShowButtons() const { return _bShowButtons; }
    [[nodiscard]] bool bShowButtonsHold() const { return _bShowButtonsHold; }

  private:
    void ResetBottomUI();
    void RefreshBottomUI();
    void OnButtonDown_RandomTank();
    void OnButtonDown_RecycleTank();
    void OnEvent_ReinforceTank(int tankIndex);
    void OnButtonDown_ShowButton();
    void OnButtonDown_Home();
    void OnButtonDown_TimeScale();
    void OnButtonDown_Setting();
    engine::FrameTask CoEndButtonAnimtion(float clipLength);
    void SetButtonSprite(CommonButton* button, std::string_view spriteName);

    MyTank* _selectTank = nullptr;
    CommonButton* _randomTankButton = nullptr;
    engine::Text* _randomTankFee = nullptr;
    engine::SceneObject* _goldLackObj = nullptr;
    CommonButton* _refundButton = nullptr;
    engine::Text* _refundTankFee = nullptr;
    std::vector<TankUpgradeButton*> _tankReinforceButton;
    engine::SceneObject* _uiBlock = nullptr;
    engine::AnimationPlayer* _startAnim = nullptr;
    engine::Text* _stageNum = nullptr;
    engine::Text* _spareTime = nullptr;
    engine::Image* _spareTimeCircle = nullptr;
    CommonButton* _jewelButton = nullptr;
    engine::Text* _jewel = nullptr;
    CommonButton* _balanceButton = nullptr;
    engine::Text* _balance = nullptr;
    engine::Text* _inOutText = nullptr;
    engine::AnimationPlayer* _gameButtonDownAnim = nullptr;
    engine::Transform* _downArrow = nullptr;
    bool _bShowButtons = false;
    bool _bShowButtonsHold = false;
    CommonButton* _showButton = nullptr;
    CommonButton* _homeButton = nullptr;
    CommonButton* _playButton = nullptr;
    CommonButton* _timeScaleButton = nullptr;
    CommonButton* _settingButton = nullptr;
    std::int32_t _beforeTime = -1;
    std::int64_t _inOutBalance = 0;
    std::ostringstream sBuilder;
    engine::Text* _countDownTitle = nullptr;
    engine::Text* _countDownStage = nullptr;
};
