// The battle HUD: lookups, button actions, balance, timer and in/out figure.
#include "game/battle/UIController.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/app/SceneController.h"
#include "game/battle/GameController.h"
#include "game/battle/TankUpgradeButton.h"
#include "game/combat/MyTank.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "game/ui/CommonButton.h"
#include "game/ui/NullSafe.h"
#include "game/ui/PopupController.h"
#include "game/ui/Utils.h"

namespace {

using null_safe::SetText;

// The path holds one child name per level, starting below `root`.
engine::Transform* Child(engine::Transform* root, const std::vector<std::string>& path) {
    return CustomUtils::Utils::GetChildByPath(root, path);
}

// Null when the path or the component is not found. Callers store the result as it is, so the
// cached members have to be tested before use.
template <class T>
T* ComponentAt(engine::Transform* root, const std::vector<std::string>& path) {
    engine::Transform* found = CustomUtils::Utils::GetChildByPath(root, path);
    return found != nullptr ? found->GetObject().GetComponent<T>() : nullptr;
}

}  // namespace

// The child names are a contract with the scene: a renamed object leaves its member null, and the
// code that uses it is skipped without a message. It runs first in Init because the later steps
// need these pointers.
void UIController::InitCache() {
    engine::Transform* own = &GetTransform();
    engine::Transform* bottom = Child(own, {"BottomUI"});
    _randomTankButton = ComponentAt<CommonButton>(bottom, {"RandomButton"});
    _randomTankFee = ComponentAt<engine::Text>(bottom, {"RandomButton", "feebg", "feetext"});
    if (engine::Transform* lack = Child(bottom, {"RandomButton", "LackGoldMessageBox"})) {
        _goldLackObj = &lack->GetObject();
    }
    _refundButton = ComponentAt<CommonButton>(bottom, {"RefundButton"});
    _refundTankFee = ComponentAt<engine::Text>(bottom, {"RefundButton", "feebg", "feetext"});
    // Emptied first, so a second run does not list each button twice.
    _tankReinforceButton.clear();
    if (engine::Transform* group = Child(bottom, {"UpgradeGroup"})) {
        // Child order matters: Init pairs button i of this list with deck slot i.
        for (std::size_t i = 0; i < group->ChildCount(); ++i) {
            if (auto* button = group->GetChild(i)->GetObject().GetComponent<TankUpgradeButton>()) {
                _tankReinforceButton.push_back(button);
            }
        }
    }
    if (engine::Transform* block = Child(own, {"Block"})) {
        _uiBlock = &block->GetObject();
        _startAnim = _uiBlock->GetComponent<engine::AnimationPlayer>();
    }
    engine::Transform* top = Child(own, {"TopUI"});
    _stageNum = ComponentAt<engine::Text>(top, {"Stageinfo", "Cur_Stage"});
    _spareTime = ComponentAt<engine::Text>(top, {"Stageinfo", "SpareTime"});
    _spareTimeCircle =
        ComponentAt<engine::Image>(top, {"Stageinfo", "Bottonbg", "SpareTimeCircle"});
    _jewel = ComponentAt<engine::Text>(top, {"JewelInfo", "BackBG", "JewelText"});
    _jewelButton = ComponentAt<CommonButton>(top, {"JewelInfo", "BackBG", "Button"});
    _balance = ComponentAt<engine::Text>(top, {"GoldInfo", "BackBG", "GoldText"});
    _balanceButton = ComponentAt<CommonButton>(top, {"GoldInfo", "BackBG", "Button"});
    engine::Transform* gameButtons = Child(top, {"SubInfo", "GameButtons"});
    _gameButtonDownAnim = ComponentAt<engine::AnimationPlayer>(gameButtons, {"Down"});
    _homeButton = ComponentAt<CommonButton>(gameButtons, {"Down", "btn_Home"});
    _playButton = ComponentAt<CommonButton>(gameButtons, {"Down", "btn_Play"});
    _timeScaleButton = ComponentAt<CommonButton>(gameButtons, {"Down", "btn_TimeScale"});
    _settingButton = ComponentAt<CommonButton>(gameButtons, {"Down", "btn_Setting"});
    _showButton = ComponentAt<CommonButton>(gameButtons, {"ShowButton"});
    _downArrow = Child(gameButtons, {"ShowButton", "ShowButtonArrow"});
    _inOutText = ComponentAt<engine::Text>(top, {"SubInfo", "InputGold", "in_output"});
    // The refund is a constant, so its text is written once here and not in the refreshes.
    SetText(_refundTankFee, CustomUtils::Utils::GetCommaFormat(ConstValue::REFUND_AMOUNT));
    _countDownTitle =
        ComponentAt<engine::Text>(own, {"Block", "bgimage", "CountDown", "CountDownTitle"});
    _countDownStage =
        ComponentAt<engine::Text>(own, {"Block", "bgimage", "CountDown", "StageText"});
}

void UIController::InitLocalize() {
    // Dereferenced without a check: the current stage and the data table must be loaded before
    // Init runs.
    const StageData& stage = *MainController::instance->curStage;
    const DataTable& table = *TableController::instance->dataTable;
    const WorldMapData* chapter = table.dic_WorldMapData.find(stage.chapter);
    SetText(_countDownTitle,
            engine::Format(table.GetText(E_LocalizeKey::startAniworldMapTitle),
                           engine::FormatNumber(stage.chapter, "D2"),
                           chapter != nullptr ? chapter->chapterName : std::string()));
    SetText(_countDownStage,
            engine::Format(table.GetText(E_LocalizeKey::stageString), stage.stageIndex + 1));
}

// Caches and texts come first, then the button actions, and last the reset that fills in the
// values. MainController, SaveData and the table must be ready by then.
void UIController::Init() {
    InitCache();
    InitLocalize();
    if (_randomTankButton != nullptr) {
        _randomTankButton->InitButton([this] { OnButtonDown_RandomTank(); });
    }
    if (_refundButton != nullptr) {
        _refundButton->InitButton([this] { OnButtonDown_RecycleTank(); });
    }
    const int deck = MainController::instance->selectedDeck;
    for (std::size_t i = 0; i < _tankReinforceButton.size(); ++i) {
        const InvenTankData* record =
            SaveData::invenData->GetInvenDataOfDeck(deck, static_cast<int>(i));
        // A deck slot without a record leaves its button without a tank, and the button hides
        // itself at the next RefreshUI.
        if (record != nullptr) {
            _tankReinforceButton[i]->SetTankData(*record);
            _tankReinforceButton[i]->Del_ReinForceTank.Bind(
                *this, [this](int index) { OnEvent_ReinforceTank(index); });
        }
    }
    _bShowButtons = false;
    _bShowButtonsHold = false;
    sBuilder.str("");
    if (_showButton != nullptr) {
        _showButton->InitButton([this] { OnButtonDown_ShowButton(); });
    }
    if (_homeButton != nullptr) {
        _homeButton->InitButton([this] { OnButtonDown_Home(); });
    }
    if (_timeScaleButton != nullptr) {
        _timeScaleButton->InitButton([this] { OnButtonDown_TimeScale(); });
    }
    if (_settingButton != nullptr) {
        _settingButton->InitButton([this] { OnButtonDown_Setting(); });
    }
    for (CommonButton* idle : {_jewelButton, _balanceButton, _playButton}) {
        if (idle != nullptr) {
            // These buttons get an empty action, so a press on them does nothing.
            idle->InitButton([] {});
        }
    }
    StartTask("ResetGame", ResetGame());
}

engine::FrameTask UIController::ResetGame() {
    // No whole second of a running timer equals -1, so the first SetTimer call writes its text.
    _beforeTime = -1;
    _inOutBalance = 0;
    SetText(_randomTankFee, "0");
    if (_spareTime != nullptr) {
        // Undoes the red that SetTimer sets near the end of a battle.
        _spareTime->SetColor(engine::Color::White());
    }
    SetText(_stageNum,
            engine::Format("STAGE {0}", MainController::instance->curStage->stageIndex + 1));
    // Runs after the in/out figure is zeroed, so the refreshes that follow show the values of a
    // fresh battle.
    ResetBottomUI();
    RefreshTopUI();
    TankSelected(nullptr);
    co_await engine::NextFrame();
}

void UIController::ResetBottomUI() {
    _selectTank = nullptr;
    SetText(_randomTankFee, "0");
    TankSelected(nullptr);
    // A starting look: RefreshBottomUI at the end replaces it if the balance is short, and it
    // stays when there is no game controller.
    SetButtonSprite(_randomTankButton, EnableRandomButtonImageString);
    if (_goldLackObj != nullptr) {
        _goldLackObj->SetActive(false);
    }
    // Sets the grid counts to zero; levels and prices follow in RefreshBottomUI.
    for (TankUpgradeButton* button : _tankReinforceButton) {
        button->ResetGame();
    }
    RefreshBottomUI();
}

// Has to run after each change of the balance or the fee, since nothing here watches them.
void UIController::RefreshBottomUI() {
    GameController* game = GameController::instance;
    if (game == nullptr) {
        return;
    }
    const std::int64_t fee = game->nextTankFee();
    SetText(_randomTankFee, CustomUtils::Utils::GetCommaFormat(fee));
    // Strictly less: with a fee of 100, a balance of 100 is enough and 99 shows the lack message.
    const bool lack = game->tempGameBalance < fee;
    if (_goldLackObj != nullptr) {
        _goldLackObj->SetActive(lack);
    }
    SetButtonSprite(_randomTankButton,
                    lack ? DisableButtonImageString : EnableRandomButtonImageString);
    for (TankUpgradeButton* button : _tankReinforceButton) {
        button->RefreshUI();
    }
}

// Changes the look alone; a button drawn as disabled still runs its action. If the sprite is not
// found, the old one stays.
void UIController::SetButtonSprite(CommonButton* button, std::string_view spriteName) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        if (auto sprite = CustomUtils::Utils::GetImageInAtlas("CommonUIAtlas", spriteName)) {
            image->SetSprite(std::move(sprite));
        }
    }
}

// Null clears the selection. The refund button's sprite is changed in the same place, so it cannot
// disagree with _selectTank.
void UIController::TankSelected(MyTank* selectedTank) {
    _selectTank = selectedTank;
    SetButtonSprite(_refundButton, selectedTank == nullptr ? DisableButtonImageString
                                                           : EnableRefundButtonImageString);
}

void UIController::OnButtonDown_RandomTank() {
    Del_RandomTank();
    // The listener may have changed the balance and the fee, so both are read again after the
    // callback.
    RefreshBottomUI();
}

void UIController::OnButtonDown_RecycleTank() {
    if (_selectTank == nullptr) {
        return;
    }
    // The listener needs the tank, so the selection is cleared after the callback.
    Del_RecycleTank(_selectTank);
    TankSelected(nullptr);
}

void UIController::OnEvent_ReinforceTank(int tankIndex) {
    Del_Reinforce(tankIndex);
}

// The game reports a new tank by table index, and the button with that record counts it. Buttons
// without a record are passed over, and an index outside the deck changes nothing.
void UIController::CreateTank(int tankTableIndex) {
    for (TankUpgradeButton* button : _tankReinforceButton) {
        if (button->tankInfo() && button->tankInfo()->tableIndex == tankTableIndex) {
            button->AddTankCount(true);
        }
    }
}

void UIController::RemoveTank(int tankTableIndex) {
    for (TankUpgradeButton* button : _tankReinforceButton) {
        if (button->tankInfo() && button->tankInfo()->tableIndex == tankTableIndex) {
            button->AddTankCount(false);
        }
    }
}

// Opens or closes the row of game buttons. The hold flag is set here and released by
// CoEndButtonAnimtion; until then this button and home, time scale and settings ignore presses.
void UIController::OnButtonDown_ShowButton() {
    if (_bShowButtonsHold) {
        return;
    }
    _bShowButtonsHold = true;
    // Flipped before the arrow and the clip are chosen, so both follow the new state.
    _bShowButtons = !_bShowButtons;
    if (_downArrow != nullptr) {
        _downArrow->SetLocalEulerAngles(_bShowButtons ? engine::Vec3{0, 180, 0}
                                                      : engine::Vec3{0, 0, 0});
    }
    const char* clip = _bShowButtons ? "GameButtonsShow" : "GameButtonsHide";
    // Stays 0 without an animation, so the task still runs and releases the hold after a zero
    // wait.
    float length = 0;
    if (_gameButtonDownAnim != nullptr) {
        _gameButtonDownAnim->SetClip(std::string_view(clip));
        // Read after SetClip, so it is the length of the clip about to play.
        length = _gameButtonDownAnim->ClipLength();
    }
    StartTask("CoEndButtonAnimtion", CoEndButtonAnimtion(length));
}

engine::FrameTask UIController::CoEndButtonAnimtion(float clipLength) {
    if (_gameButtonDownAnim != nullptr) {
        _gameButtonDownAnim->Play();
    }
    co_await engine::WaitSeconds(clipLength);
    // The one place that releases the hold after a press; if this task were stopped early, the
    // game buttons would keep ignoring presses until Init.
    _bShowButtonsHold = false;
}

void UIController::OnButtonDown_Home() {
    if (_bShowButtonsHold) {
        return;
    }
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene);
}

void UIController::OnButtonDown_TimeScale() {
    if (_bShowButtonsHold) {
        return;
    }
    // Toggles between normal and double speed: 1 becomes 2, and 2 becomes 1. A scale other than 2
    // also goes to 2.
    engine::Time::SetScale(engine::Time::Scale() != 2.0f ? 2.0f : 1.0f);
}

void UIController::OnButtonDown_Setting() {
    if (_bShowButtonsHold) {
        return;
    }
    if (PopupController::instance == nullptr) {
        return;
    }
    PopupController::instance->BlockToLast();
    if (PopupBase* popup = PopupController::instance->GetPopup<PopupBase>(E_POPUP::Option)) {
        popup->OpenPopup();
    }
}

// The intro before a battle: shows the cover, waits half a second, plays the start animation and
// waits two more. A caller that awaits it continues after about 2.5 seconds, and StartGame then
// takes the cover away.
engine::FrameTask UIController::ReadyGame() {
    if (_uiBlock != nullptr) {
        _uiBlock->SetActive(true);
        engine::Transform& block = _uiBlock->GetTransform();
        for (std::size_t i = 0; i < block.ChildCount(); ++i) {
            // Activating the cover does not bring back children that were switched off themselves,
            // so each is switched on here.
            block.GetChild(i)->GetObject().SetActive(true);
        }
    }
    co_await engine::WaitSeconds(0.5f);
    if (_startAnim != nullptr) {
        _startAnim->Play("StartAnim");
    }
    co_await engine::WaitSeconds(2.0f);
}

void UIController::StartGame() {
    if (_uiBlock != nullptr) {
        _uiBlock->SetActive(false);
    }
}

// Can be called each frame: the fraction is cut off and the display changes once per whole second.
// After 59.7 has shown 59, a call with 59.2 returns at once.
void UIController::SetTimer(float spareTime) {
    const auto s = static_cast<std::int32_t>(spareTime);
    if (s == _beforeTime) {
        return;
    }
    _beforeTime = s;
    SetText(_spareTime, std::to_string(s));
    if (_spareTimeCircle != nullptr) {
        // Uses the uncut time, so the circle is full when spareTime equals PLAYTIME and shrinks in
        // steps of about a second.
        _spareTimeCircle->SetFillAmount(spareTime / ConstValue::PLAYTIME);
    }
    // 9 is the first whole value with less than ten seconds left. The colour then stays red until
    // ResetGame.
    if (s == 9 && _spareTime != nullptr) {
        _spareTime->SetColor(engine::Color{1, 0, 0, 1});
    }
}

// The balance belongs to the game controller, while _inOutBalance is the net change since
// ResetGame. From zero, adding 50 and then spending 80 leaves -30 in the in/out figure.
void UIController::AddBalance(std::int64_t addAmount) {
    if (GameController::instance != nullptr) {
        GameController::instance->tempGameBalance += addAmount;
    }
    _inOutBalance += addAmount;
    RefreshTopUI();
    // A new balance can change which buttons are affordable, so the bottom bar is refreshed as
    // well.
    RefreshBottomUI();
}

// The amount is passed as a positive number. Whether the balance covers it is for the caller to
// check, as nothing is refused here.
void UIController::SubBalance(std::int64_t usedAmount) {
    if (GameController::instance != nullptr) {
        GameController::instance->tempGameBalance -= usedAmount;
    }
    _inOutBalance -= usedAmount;
    RefreshTopUI();
    RefreshBottomUI();
}

std::string UIController::InOutText(std::int64_t balance) {
    // The sign is dropped because the prefix carries it: -1500 becomes "-  1500". Zero takes the
    // plus prefix and reads "+  0".
    const auto magnitude = static_cast<float>(std::llabs(balance));
    return std::string(balance < 0 ? "-  " : "+  ") + engine::FormatNumber(magnitude, "G7");
}

void UIController::RefreshTopUI() {
    // The builder is a shared member, so the previous text is emptied before the new one is
    // written.
    sBuilder.str("");
    sBuilder << InOutText(_inOutBalance);
    if (_inOutText != nullptr) {
        _inOutText->SetText(sBuilder.str());
        // Zero counts as a gain, in line with the plus sign from InOutText.
        _inOutText->SetColor(_inOutBalance < 0 ? ConstValue::LOWERCOLOR : ConstValue::UPPERCOLOR);
    }
    if (GameController::instance != nullptr) {
        SetText(_balance,
                CustomUtils::Utils::GetCommaFormat(GameController::instance->tempGameBalance));
    }
    // The gems come from the save data and the gold from the running game; each is tested by
    // itself, so one can be shown without the other.
    if (SaveData::baseData != nullptr) {
        SetText(_jewel, CustomUtils::Utils::GetCommaFormat(SaveData::baseData->curGem));
    }
}

void UIController::SetWin_Lose(bool /*bWin*/, int /*star*/) {
    // Returns to normal speed at the end of a battle, so a doubled speed chosen with the time
    // scale button does not carry on. The result and the stars are not used.
    engine::Time::SetScale(1);
}
