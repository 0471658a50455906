// The stage popup: deck tabs and lines, reward and enemy lines, and the battle start.
#include "game/screens/Popup_Stage.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/app/MainController.h"
#include "game/app/SceneController.h"
#include "game/combat/ObjectManager.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/StageData.h"
#include "game/data/TableController.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/screens/StageDeckItemLine.h"
#include "game/screens/StageMonsterItemLine.h"
#include "game/screens/StageRewardItemLine.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Warning.h"
#include "game/ui/Utils.h"

// Fills the popup on each InitUI call and turns the player's tab choice into the deck the battle
// will use. InitUI sets the title and tab marks, then builds the deck, reward and enemy lists by
// the same steps: release the old lines, make new ones with MakeLine, size the content with
// FitContent. A tab toggle repeats only the deck part, through OnButtonDown_DeckTab, which also
// writes _selectDeck and MainController's selectedDeck. The start button checks the size of that
// same deck before moving to the game.
MB_REGISTER_COMPONENT(Popup_Stage, &Popup_Stage::DescribeFields);

void Popup_Stage::DescribeFields(engine::ComponentFields<Popup_Stage>& fields) {
    DescribePopupFields(fields);
    fields.Add("close", &Popup_Stage::close)
        .Add("gameStart", &Popup_Stage::gameStart)
        .Add("title", &Popup_Stage::title)
        .Add("On", &Popup_Stage::On)
        .Add("Off", &Popup_Stage::Off)
        .Add("srDeck", &Popup_Stage::srDeck)
        .Add("tsDeck", &Popup_Stage::tsDeck)
        .Add("tgDeck", &Popup_Stage::tgDeck)
        .Add("deckTab", &Popup_Stage::deckTab)
        .Add("deckLineBase", &Popup_Stage::deckLineBase)
        .Add("srReward", &Popup_Stage::srReward)
        .Add("tsReward", &Popup_Stage::tsReward)
        .Add("rewardLineBase", &Popup_Stage::rewardLineBase)
        .Add("srMonster", &Popup_Stage::srMonster)
        .Add("tsMonster", &Popup_Stage::tsMonster)
        .Add("monsterLineBase", &Popup_Stage::monsterLineBase);
}

// The result points into SaveData's deck list rather than at a copy, so use it at once and don't
// hold it across a change to the decks. Missing inventory data and an unknown deck number both
// give nullptr.
const std::vector<int>* Popup_Stage::Deck(int deck) {
    return SaveData::invenData != nullptr ? SaveData::invenData->decklist.find(deck) : nullptr;
}

// The pointer leads into MainController's optional, so it is good only until curStage is next set
// or reset.
const StageData* Popup_Stage::CurStage() {
    const MainController* main = MainController::instance;
    return main != nullptr && main->curStage.has_value() ? &*main->curStage : nullptr;
}

void Popup_Stage::InitUI() {
    if (!_isInit) {
        _isInit = true;
        if (close != nullptr) {
            close->InitButton([this] { PopupBase::ClosePopup(false); });
        }
        if (gameStart != nullptr) {
            gameStart->InitButton([this] { OnButtonDown_GameStart(); });
        }
        for (std::size_t i = 0; i < deckTab.size(); ++i) {
            if (deckTab[i] != nullptr) {
                const int tab = static_cast<int>(i);
                deckTab[i]->onValueChanged.Connect(
                    *this, [this, tab](bool /*isOn*/) { OnButtonDown_DeckTab(tab); });
            }
        }
        // Reset only on the first call, so later showings come back to the deck chosen last.
        _selectDeck = 0;
    }

    const StageData* stage = CurStage();
    // A missing stage is logged but doesn't stop the fill: the title falls back to plain STAGE and
    // MonsterInit works with zero kinds.
    if (stage == nullptr) {
        engine::Log::Error("Popup_Stage '" + GetObject().Path() + "': opened without a stage");
    }
    if (title != nullptr) {
        // stageIndex counts from zero, so index 4 reads STAGE 5.
        title->SetText(stage != nullptr ? "STAGE " + std::to_string(stage->stageIndex + 1)
                                        : std::string("STAGE"));
    }
    TabInit();
    // Called directly because opening the popup need not change a toggle, and without a change no
    // handler would build the deck list. It still builds nothing unless the remembered tab's
    // toggle is on.
    OnButtonDown_DeckTab(_selectDeck);
    RewardInit();
    MonsterInit();
}

void Popup_Stage::TabInit() {
    for (engine::SceneObject* on : On) {
        if (on != nullptr) {
            on->SetActive(false);
        }
    }
    for (engine::SceneObject* off : Off) {
        if (off != nullptr) {
            off->SetActive(true);
        }
    }
    if (!On.empty() && On[0] != nullptr) {
        On[0]->SetActive(true);
    }
    if (!Off.empty() && Off[0] != nullptr) {
        Off[0]->SetActive(false);
    }
}

void Popup_Stage::OnButtonDown_DeckTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(deckTab.size()) ||
        deckTab[static_cast<std::size_t>(tab)] == nullptr) {
        engine::Log::Error("Popup_Stage '" + GetObject().Path() + "': no deck toggle " +
                           std::to_string(tab));
        return;
    }
    // The handler ignores its bool and the toggle's own state decides. Without this return, a
    // toggle going off could rebuild the list with the deck being left.
    if (!deckTab[static_cast<std::size_t>(tab)]->IsOn()) {
        return;
    }
    _selectDeck = tab;
    DeckClear();

    const std::vector<int>* deck = Deck(_selectDeck);
    int lines = 2;
    if (deck != nullptr) {
        const int n = static_cast<int>(deck->size());
        // Rounds up to whole lines with a floor of two: 7 tanks give (7 + 2) / 3 = 3 lines, 6 give
        // 2, and an empty or missing deck still gets two lines.
        lines = std::max(2, (n + LineItemMax - 1) / LineItemMax);
    }
    for (int line = 0; line < lines; ++line) {
        if (auto* made = MakeLine<StageDeckItemLine>(tsDeck, deckLineBase, "deck")) {
            _deckline.push_back(engine::MakeWeak(made));
            made->Init(this, _selectDeck, line);
        }
    }
    FitContent(srDeck, tsDeck, lines);

    if (MainController::instance != nullptr) {
        MainController::instance->selectedDeck = _selectDeck;
    }
}

void Popup_Stage::DeckClear() {
    ReleaseLines(_deckline);
}

void Popup_Stage::RewardInit() {
    ReleaseLines(_rewardline);
    const std::vector<RewardItem> items = CustomUtils::Utils::GetRewardItemList(false, -1, -1);
    constexpr int kLines = 2;
    for (int line = 0; line < kLines; ++line) {
        if (auto* made = MakeLine<StageRewardItemLine>(tsReward, rewardLineBase, "reward")) {
            _rewardline.push_back(engine::MakeWeak(made));
            made->Init(this, line, items);
        }
    }
    FitContent(srReward, tsReward, kLines);
}

void Popup_Stage::MonsterInit() {
    ReleaseLines(_monsterline);
    const StageData* stage = CurStage();
    const int n = stage != nullptr ? static_cast<int>(stage->appearEnemy.size()) : 0;
    // Two lines hold 2 * 3 = 6 kinds, so the division matters only above that: with a limit of 6,
    // 8 kinds give (8 + 2) / 3 = 3 lines. A limit raised past 6 would leave 7 kinds with two
    // lines.
    const int lines =
        n > ConstValue::GAMESTART_DECK_LIMIT ? (n + LineItemMax - 1) / LineItemMax : 2;
    for (int line = 0; line < lines; ++line) {
        if (auto* made = MakeLine<StageMonsterItemLine>(tsMonster, monsterLineBase, "enemy")) {
            _monsterline.push_back(engine::MakeWeak(made));
            made->Init(this, line);
        }
    }
    FitContent(srMonster, tsMonster, lines);
}

void Popup_Stage::OnButtonDown_GameStart() {
    const std::vector<int>* deck = Deck(_selectDeck);
    // A deck that doesn't exist takes the same path as one that is too small: the warning below.
    if (deck != nullptr && static_cast<int>(deck->size()) >= ConstValue::GAMESTART_DECK_LIMIT) {
        CustomUtils::Utils::MoveToGame(
            [this](bool bEscape) { ClosePopup(bEscape); },
            [this] {
                // Without a scene controller no scene change is asked for, yet the popup still
                // closes.
                if (SceneController* scenes = SceneController::Instance()) {
                    scenes->MoveScene(ConstValue::SCENENAME::MainScene);
                }
                PopupBase::ClosePopup(false);
            });
        return;
    }
    PopupController* popups = PopupController::instance;
    auto* warning = popups != nullptr ? popups->GetPopup<Popup_Warning>(E_POPUP::Warning) : nullptr;
    if (warning == nullptr) {
        engine::Log::Error("Popup_Stage: no warning popup for a deck under " +
                           std::to_string(ConstValue::GAMESTART_DECK_LIMIT) + " tanks");
        return;
    }
    warning->OpenPopup();
    const DataTable* table =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    warning->ShowMsg(table != nullptr ? table->GetText(E_LocalizeKey::LackDeckTank) : std::string(),
                     {}, 2);
}

std::vector<StageDeckItemLine*> Popup_Stage::DeckLines() const {
    std::vector<StageDeckItemLine*> lines;
    for (const auto& line : _deckline) {
        // Lines that no longer exist are skipped, so the result can be shorter than the list
        // built, and an index in it need not be the line number.
        if (line) {
            lines.push_back(line.Get());
        }
    }
    return lines;
}

std::vector<StageRewardItemLine*> Popup_Stage::RewardLines() const {
    std::vector<StageRewardItemLine*> lines;
    for (const auto& line : _rewardline) {
        if (line) {
            lines.push_back(line.Get());
        }
    }
    return lines;
}

std::vector<StageMonsterItemLine*> Popup_Stage::MonsterLines() const {
    std::vector<StageMonsterItemLine*> lines;
    for (const auto& line : _monsterline) {
        if (line) {
            lines.push_back(line.Get());
        }
    }
    return lines;
}

// Defined in this source file, so only code here can instantiate it for a line type; a use from
// another source file would not link.
template <class Line>
Line* Popup_Stage::MakeLine(engine::Transform* parent, const Template& base, const char* list) {
    if (parent == nullptr || base == nullptr) {
        engine::Log::Error("Popup_Stage '" + GetObject().Path() + "': the " + list +
                           " list has no parent or no line template");
        return nullptr;
    }
    engine::SceneObject* object =
        ObjectManager::CreateSceneObject(parent, base, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false);
    Line* line = object != nullptr ? object->GetComponent<Line>() : nullptr;
    if (object != nullptr && line == nullptr) {
        engine::Log::Error("Popup_Stage '" + GetObject().Path() + "': the " + list +
                           " line template '" + base->File() + "' has no line component");
        // The new object was made under the list, so it is handed back at once; returning nullptr
        // alone would leave it there with no entry to release it by later.
        ObjectManager::ObjectDestroy(object, false);
    }
    return line;
}

template <class Line>
void Popup_Stage::ReleaseLines(std::vector<engine::Weak<Line>>& lines) {
    for (const auto& line : lines) {
        if (line) {
            ObjectManager::ObjectDestroy(&line->GetObject(), false);
        }
    }
    // A line handed back to the pool may still exist, so its weak reference can still resolve;
    // clearing keeps a later call from releasing it twice or listing it as shown.
    lines.clear();
}

void Popup_Stage::FitContent(engine::ScrollView* scroll, engine::Transform* parent, int lines) {
    if (parent == nullptr) {
        return;
    }
    auto* rect = parent->GetObject().GetComponent<engine::LayoutRect>();
    auto* grid = parent->GetObject().GetComponent<engine::GridLayout>();
    if (rect != nullptr && grid != nullptr) {
        // Height is the cells plus the gaps between them: 3 lines of 100 with a spacing of 10 give
        // 300 + 20 = 320. The max keeps zero lines from counting a gap of -1.
        const float height = static_cast<float>(lines) * grid->CellSize().y +
                             static_cast<float>(std::max(0, lines - 1)) * grid->Spacing().y;
        rect->SetSizeDelta({rect->SizeDelta().x, height});
        grid->Rebuild();
    }
    if (scroll != nullptr) {
        // Done after the resize, as a normalized position is relative to the content's size; y = 1
        // is the top.
        scroll->SetNormalizedPosition({0, 1});
    }
}
