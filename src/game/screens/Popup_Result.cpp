// The victory popup: balance lines, stars, the experience bar, the rewards and their payout.
#include "game/screens/Popup_Result.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/app/RewardedAdController.h"
#include "game/app/SceneController.h"
#include "game/app/SoundController.h"
#include "game/battle/BattleReport.h"
#include "game/battle/GameController.h"
#include "game/data/DataTable.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/TableController.h"
#include "game/player/UserInfo.h"
#include "game/screens/BattleReportView.h"
#include "game/screens/ChildWidget.h"
#include "game/screens/Popup_CommonReward.h"
#include "game/screens/Popup_Levelup.h"
#include "game/screens/StageRewardItem.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"
#include "game/ui/ScaleAnimation.h"

// Shows a won battle and credits its rewards in two phases. ShowResult stores the numbers, fills
// the balance lines and reward slots and credits the rewards; OpenPopup then reads the stored
// level, experience and stars and starts two frame tasks, so ShowResult has to come first. GainExp
// and the level-up popup take turns through _bLevelupPopup: the bar waits while the flag is set
// and the popup's callback clears it. _rewardList is shared by the slots, the payout and the
// reward popup opened after an advert. Callbacks that may outlive the popup hold it weakly.
MB_REGISTER_COMPONENT(Popup_Result, &Popup_Result::DescribeFields);

namespace {

// Colour parts run from 0 to 1, so each 0..255 value is divided by 255: 206 becomes about 0.81.
constexpr engine::Color kLossColour{206 / 255.0f, 20 / 255.0f, 9 / 255.0f, 1};
constexpr engine::Color kGainColour{244 / 255.0f, 227 / 255.0f, 59 / 255.0f, 1};

void MoveToWorld() {
    if (SceneController* scenes = SceneController::Instance()) {
        scenes->MoveScene(ConstValue::SCENENAME::WorldScene);
    }
}

// Null when there is no TableController or it holds no table, so callers test the result before
// use.
const DataTable* Tables() {
    return TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
}

}  // namespace

// Only the title is filled through a field; the other widgets are looked up by path in InitUI.
void Popup_Result::DescribeFields(engine::ComponentFields<Popup_Result>& fields) {
    DescribePopupFields(fields);
    fields.Add("result", &Popup_Result::result);
}

void Popup_Result::InitUI() {
    // A second pass would bind the buttons again and hide stars that may already be showing.
    if (_isInit) {
        return;
    }
    _isInit = true;
    const std::string owner = "Popup_Result '" + GetObject().Path() + "'";
    engine::Transform* context = CustomUtils::Utils::GetChildByPath(&GetTransform(), {"Context"});
    _details = screens::ChildWidget<BattleReportView>(context, {"Details"}, owner);
    for (int i = 0; i < 3; ++i) {
        // Object names count from 1 while the array counts from 0: index 0 looks under
        // "star_1_empty" for its child "star".
        const std::string empty = "star_" + std::to_string(i + 1) + "_empty";
        _starAin[static_cast<std::size_t>(i)] =
            screens::ChildWidget<ScaleAnimation>(context, {"star", empty, "star"}, owner);
    }
    for (ScaleAnimation* star : _starAin) {
        if (star != nullptr) {
            star->GetObject().SetActive(false);
        }
    }
    _claim = screens::ChildWidget<CommonButton>(context, {"BottomButtons", "claim"}, owner);
    _claim_twice =
        screens::ChildWidget<CommonButton>(context, {"BottomButtons", "claim_twice"}, owner);
    _replayButton = screens::ChildWidget<CommonButton>(context, {"BottomButtons", "replay"}, owner);
    _gameFuel = screens::ChildWidget<engine::Text>(
        context, {"BottomButtons", "replay", "image", "fuel"}, owner);
    _closeButton = screens::ChildWidget<CommonButton>(context, {"CloseButton"}, owner);
    _resultValue.clear();
    if (engine::Transform* lines =
            CustomUtils::Utils::GetChildByPath(context, {"Center", "levelbg"})) {
        for (std::size_t i = 0; i < lines->ChildCount(); ++i) {
            // A line without a "value" text still takes an entry, as null, so that index i here
            // stays in step with index i of the values given to ShowResult.
            _resultValue.push_back(
                screens::ChildWidget<engine::Text>(lines->GetChild(i), {"value"}, owner));
        }
    }
    _rewardItem.clear();
    for (int i = 1; i <= REWARD_ITEM_MAX; ++i) {
        // Missing slots are kept as null for the same reason: position i in this list is reward i.
        _rewardItem.push_back(screens::ChildWidget<StageRewardItem>(
            context, {"Reward", "grid", "rewarditem_" + std::to_string(i)}, owner));
    }
    _expSlider = screens::ChildWidget<engine::Slider>(context, {"Level_Info", "expSlider"}, owner);
    _userLevel =
        screens::ChildWidget<engine::Text>(context, {"Level_Info", "levelbg", "level"}, owner);
    _userExp = screens::ChildWidget<engine::Text>(context, {"Level_Info", "expValue"}, owner);

    if (_claim != nullptr) {
        _claim->InitButton([this] { OnClaim(); });
    }
    if (_claim_twice != nullptr) {
        _claim_twice->InitButton([this] { OnClaimTwice(); });
    }
    if (_replayButton != nullptr) {
        _replayButton->InitButton([this] { OnReplay(); });
    }
    if (_closeButton != nullptr) {
        _closeButton->InitButton([this] { OnClose(); });
    }
    if (_gameFuel != nullptr) {
        _gameFuel->SetText(engine::Format("-{0}", {ConstValue::FUEL_VALUE_PER_STAGE}));
    }
}

void Popup_Result::ShowResult(int star, int beforeLevel, double beforeExp, int getExp,
                              const std::vector<std::int64_t>& resultValue, int beforeStar) {
    _getExp = getExp;
    _getStar = star;
    _beforeExp = beforeExp;
    _beforeLv = beforeLevel;
    // Stars left visible by an earlier result are hidden here, since StarAnim only reveals or
    // clears them one at a time later on.
    for (ScaleAnimation* s : _starAin) {
        if (s != nullptr) {
            s->GetObject().SetActive(false);
        }
    }

    const MainController* main = MainController::instance;
    if (_replayButton != nullptr && main != nullptr && main->curStage.has_value() &&
        main->userInfo() != nullptr) {
        // Replay is offered only for a stage already counted as cleared: with clearedStage 4,
        // stage 5 is off and stage 4 is on. Without a current stage or user the button keeps its
        // former state.
        const bool usable = main->userInfo()->clearedStage() >= main->curStage->stageIndex;
        _replayButton->SetOnOff(usable, usable);
    }

    // Too few values is logged but not fatal: the loop below stops at the shorter list, and the
    // lines left over keep their old text.
    if (resultValue.size() < _resultValue.size()) {
        engine::Log::Error("Popup_Result: " + std::to_string(resultValue.size()) +
                           " balance values for " + std::to_string(_resultValue.size()) + " lines");
    }
    for (std::size_t i = 0; i < _resultValue.size() && i < resultValue.size(); ++i) {
        engine::Text* text = _resultValue[i];
        if (text == nullptr) {
            continue;
        }
        const std::int64_t v = resultValue[i];
        // A negative number brings its own sign, so only the others get a plus: -120 gives "-120",
        // 300 gives "+300" and 0 gives "+0" in the gain colour.
        text->SetText(engine::Format(v < 0 ? "{0}" : "+{0}", {v}));
        text->SetColor(v < 0 ? kLossColour : kGainColour);
    }

    _rewardList = CustomUtils::Utils::GetRewardItemList(true, beforeStar, star);
    for (std::size_t i = 0; i < _rewardItem.size(); ++i) {
        if (_rewardItem[i] == nullptr) {
            continue;
        }
        // Slots past the end of the reward list are initialised with an empty optional, so that
        // they do not keep a reward from an earlier result.
        std::optional<RewardItem> item;
        if (i < _rewardList.size()) {
            item = _rewardList[i];
        }
        _rewardItem[i]->Init(static_cast<int>(i), item, beforeStar, true);
    }
    if (_claim_twice != nullptr) {
        // OnAdvertResult switches this button off, so it has to be switched on again for each new
        // result.
        _claim_twice->SetOnOff(true, true);
    }
    // The payout happens here and not on the claim button, so leaving by any button or the back
    // key loses nothing. Each call of ShowResult pays again; call it once per battle.
    RewardClaim();
}

// Credits the list as it stands at the moment of the call and keeps no record of having done so.
// OnAdvertResult relies on that to pay a second time.
void Popup_Result::RewardClaim() {
    for (const RewardItem& item : _rewardList) {
        Popup_CommonReward::Credit(item);
    }
}

void Popup_Result::OpenPopup() {
    PopupBase::OpenPopup();
    if (_details != nullptr) {
        _details->Refresh(BattleReport::Current());
    }
    if (SoundController* sound = SoundController::Instance()) {
        sound->PlayEffectSound(E_EffectSoundList::StageClear, 0);
    }
    if (_userLevel != nullptr) {
        _userLevel->SetText(std::to_string(_beforeLv));
    }
    // The fraction is cut off for display, so 80.7 of 100 reads "80/100"; GainExp still starts
    // from the unrounded value.
    SetExpText(static_cast<std::int64_t>(std::trunc(_beforeExp)), NeedExp(_beforeLv));
    // GainExp leaves this flag set when it ends at the highest level. Without the reset, the next
    // run would wait on it forever.
    _bLevelupPopup = false;
    // Old runs are stopped first, or two tasks would move the same bar and stars after a second
    // opening.
    StopTask("GainExp");
    StopTask("StarAnim");
    StartTask("GainExp", GainExp());
    StartTask("StarAnim", StarAnim());
}

void Popup_Result::ClosePopup(bool bEscape) {
    if (bEscape) {
        // Queued before the base class closes the popup, so the action is in place when the close
        // actions run. The buttons pass false and call MoveToWorld themselves, which keeps the
        // scene change from being asked for twice.
        Del_Close.push_back([] { MoveToWorld(); });
    }
    PopupBase::ClosePopup(bEscape);
}

void Popup_Result::OnClaim() {
    ClosePopup(false);
    MoveToWorld();
}

void Popup_Result::OnClose() {
    MoveToWorld();
    ClosePopup(false);
}

void Popup_Result::OnReplay() {
    // The popup stays open until MoveToGame runs this callback. The retry does not depend on the
    // popup still existing; only the closing does, hence the weak handle.
    CustomUtils::Utils::MoveToGame({}, [self = engine::MakeWeak(this)] {
        if (GameController::instance != nullptr) {
            GameController::instance->OnEvent_Retry();
        }
        if (Popup_Result* popup = self.Get()) {
            popup->ClosePopup(false);
        }
    });
}

void Popup_Result::OnClaimTwice() {
    RewardedAdController* ads = RewardedAdController::Instance();
    if (ads == nullptr) {
        engine::Log::Error("Popup_Result: no advert controller; the second payout is not offered");
        // Taking the path of a failed advert still switches the button off and shows the rewards
        // already paid.
        OnAdvertResult(false);
        return;
    }
    ads->ShowRewardedAd([self = engine::MakeWeak(this)](bool success) {
        if (Popup_Result* popup = self.Get()) {
            popup->OnAdvertResult(success);
        }
    });
}

void Popup_Result::OnAdvertResult(bool success) {
    if (success) {
        // Pay first, double afterwards. For 100 gold, ShowResult paid 100 and this pays another
        // 100; the entry then becomes 200, the total to show. Doubling first would credit 200 here
        // and 300 in all.
        RewardClaim();
        for (RewardItem& item : _rewardList) {
            if (item.type != ConstValue::ITEM_TYPE::TANK) {
                item.value *= 2;
            }
        }
    }
    // Runs after a failed advert too, so each result gets one attempt.
    if (_claim_twice != nullptr) {
        _claim_twice->SetOnOff(false, false);
    }
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        return;
    }
    popups->BlockToLast();
    auto* reward = popups->GetPopup<Popup_CommonReward>(E_POPUP::CommonReward);
    if (reward == nullptr) {
        return;
    }
    reward->OpenPopup();
    const DataTable* table = Tables();
    reward->Init(table != nullptr ? table->GetText(E_LocalizeKey::StageClearTitle) : "",
                 table != nullptr ? table->GetText(E_LocalizeKey::StageClearDesc) : "", _rewardList,
                 true, {});
}

engine::FrameTask Popup_Result::StarAnim() {
    for (int i = 0; i < 3; ++i) {
        // The wait comes before the null check, so a missing star does not hurry the others. With
        // two stars won, they appear about 0.5 s and 1 s after opening and the third is cleared at
        // about 1.5 s.
        co_await engine::WaitSeconds(0.5f);
        ScaleAnimation* star = _starAin[static_cast<std::size_t>(i)];
        if (star == nullptr) {
            continue;
        }
        if (i < _getStar) {
            star->GetObject().SetActive(true);
            star->PlayAni(0, 0.3f);
        } else {
            star->Clear();
        }
    }
}

// Experience needed to complete the given level. A missing row gives 0, which GainExp must not
// divide by; it shows a full bar instead.
int Popup_Result::NeedExp(int level) {
    const DataTable* table = Tables();
    const LevelData* row = table != nullptr ? table->dic_LevelData.find(level) : nullptr;
    if (row == nullptr) {
        engine::Log::Error("Popup_Result: the level table has no level " + std::to_string(level));
        return 0;
    }
    return row->userExp;
}

void Popup_Result::SetExpText(std::int64_t exp, std::int64_t need) {
    if (_userExp != nullptr) {
        _userExp->SetText(engine::Format("{0}/{1}", {exp, need}));
    }
}

// The bar moves by the same step every frame, sized from the first frame so that it fills in
// about a second; each level reached stops it until that level's popup has closed.
engine::FrameTask Popup_Result::GainExp() {
    double E = _beforeExp;
    const int G = _getExp;
    int level = _beforeLv;
    int N = NeedExp(level);
    // Frame time multiplied by the whole gain: at 0.02 s per frame and a gain of 50 the step is 1,
    // so 50 frames, about a second, add it all.
    double a = static_cast<float>(engine::Time::Delta() * static_cast<float>(G));
    double added = 0;
    // Whole-number account of what is left after each completed level. The closing text uses it
    // because the sum of float steps may miss or overshoot the exact total.
    std::int64_t spare = G + static_cast<std::int64_t>(std::trunc(E));
    const int maxLevel =
        MainController::instance != nullptr && MainController::instance->userInfo() != nullptr
            ? MainController::instance->userInfo()->maxLevel()
            : level;
    for (;;) {
        // Nothing is added while the level-up popup is open; the loop only lets frames go by until
        // the callback clears the flag.
        if (_bLevelupPopup) {
            co_await engine::NextFrame();
            continue;
        }
        if (a <= 0 && G > 0) {
            // Opened in a frame without time (the program's first frame, or at time scale 0):
            // a zero step would never fill the bar, so the step is taken from the first frame
            // that has time.
            a = static_cast<float>(engine::Time::Delta() * static_cast<float>(G));
            if (a <= 0) {
                co_await engine::NextFrame();
                continue;
            }
        }
        E += a;
        added += a;
        SetExpText(static_cast<std::int64_t>(std::trunc(E)), N);
        if (_expSlider != nullptr) {
            _expSlider->SetValue(N > 0 ? static_cast<float>(E / N) : 1.0f);
        }
        // Starting at 80 of 100 with a gain of 50 and a step of 1, this is reached after 20 steps.
        // E restarts at 0, spare goes from 130 to 30, and the 30 steps still to come fill the next
        // level up to 30.
        if (E >= N && added <= G) {
            E = 0;
            // Set before the popup is requested, so that the callback's reset cannot be
            // overwritten afterwards.
            _bLevelupPopup = true;
            // At the highest level there is no next row to fill, so the text stays at full and the
            // rest of the gain is not shown.
            if (level >= maxLevel) {
                SetExpText(N, N);
                co_return;
            }
            ++level;
            // Subtract the finished level's need before N is replaced by that of the next level.
            spare -= N;
            SetExpText(N, N);
            N = NeedExp(level);
            PopupController* popups = PopupController::instance;
            auto* levelup = popups != nullptr ? popups->GetPopup<Popup_Levelup>(
                                                    E_POPUP::Levelup, {},
                                                    [self = engine::MakeWeak(this)] {
                                                        if (Popup_Result* popup = self.Get()) {
                                                            popup->_bLevelupPopup = false;
                                                        }
                                                    })
                                              : nullptr;
            if (levelup != nullptr) {
                levelup->SetLevelData(level);
                levelup->OpenPopup();
            } else {
                _bLevelupPopup = false;  // nothing to wait for: the bar must not stall
            }
            if (_userLevel != nullptr) {
                _userLevel->SetText(std::to_string(level));
            }
        }
        // A gain of 0 ends here on the first pass, with the starting experience as the text.
        if (added >= G) {
            SetExpText(spare, N);
            co_return;
        }
        co_await engine::NextFrame();
    }
}
