// The inventory page: decks, tank list, tank information, replace mode and level-up result.
#include "game/screens/Popup_Inven.h"

#include <algorithm>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/SoundController.h"
#include "game/combat/ObjectManager.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/screens/InvenDeckTankLine.h"
#include "game/screens/InvenTankLine.h"
#include "game/screens/TankSlotBase.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Warning.h"
#include "game/ui/Utils.h"

// Runs the inventory page: the lines of the chosen deck, the lines of all tanks, and the panels
// for tank information, replacing and level-up. The chosen deck and tank are shared by all of
// them, so a tank has to be selected before its information, a level-up or a deck change can work.
// Taps on the lines set that selection, and the buttons act on it. Changes are made in the
// inventory data first, and the lines are then redrawn from it, so the lines hold nothing that
// must be saved.
MB_REGISTER_COMPONENT(Popup_Inven, &Popup_Inven::DescribeFields);

void Popup_Inven::DescribeFields(engine::ComponentFields<Popup_Inven>& fields) {
    PopupBase::DescribePopupFields(fields);
    fields.Add("srDeck", &Popup_Inven::srDeck)
        .Add("tsDeck", &Popup_Inven::tsDeck)
        .Add("deckTab", &Popup_Inven::deckTab)
        .Add("deckLineBase", &Popup_Inven::deckLineBase)
        .Add("goTankList", &Popup_Inven::goTankList)
        .Add("goEmptyDeckHint", &Popup_Inven::goEmptyDeckHint)
        .Add("tsTank", &Popup_Inven::tsTank)
        .Add("tankLineBase", &Popup_Inven::tankLineBase)
        .Add("goEntryTank", &Popup_Inven::goEntryTank)
        .Add("tank_entryTank", &Popup_Inven::tank_entryTank)
        .Add("cancel_entryTank", &Popup_Inven::cancel_entryTank)
        .Add("goTankInfo", &Popup_Inven::goTankInfo)
        .Add("close_tankinfo", &Popup_Inven::close_tankinfo)
        .Add("tank_tankinfo", &Popup_Inven::tank_tankinfo)
        .Add("text_name", &Popup_Inven::text_name)
        .Add("text_Story", &Popup_Inven::text_Story)
        .Add("text_Target", &Popup_Inven::text_Target)
        .Add("text_attack", &Popup_Inven::text_attack)
        .Add("text_splash", &Popup_Inven::text_splash)
        .Add("text_range", &Popup_Inven::text_range)
        .Add("text_speed", &Popup_Inven::text_speed)
        .Add("text_desc", &Popup_Inven::text_desc)
        .Add("levelUp", &Popup_Inven::levelUp)
        .Add("text_levelUpPrice", &Popup_Inven::text_levelUpPrice)
        .Add("golevelUpMax", &Popup_Inven::golevelUpMax)
        .Add("deckInOut", &Popup_Inven::deckInOut)
        .Add("text_deckInOut", &Popup_Inven::text_deckInOut)
        .Add("goLevelUP", &Popup_Inven::goLevelUP)
        .Add("effect_levelUp", &Popup_Inven::effect_levelUp)
        .Add("text_tankName", &Popup_Inven::text_tankName)
        .Add("img_Tank", &Popup_Inven::img_Tank)
        .Add("slider_piece", &Popup_Inven::slider_piece)
        .Add("text_piece", &Popup_Inven::text_piece)
        .Add("text_beforeLevel", &Popup_Inven::text_beforeLevel)
        .Add("text_curLevel", &Popup_Inven::text_curLevel)
        .Add("confirm_LevelUp", &Popup_Inven::confirm_LevelUp);
}

// ---- shared helpers ----

InvenData* Popup_Inven::Inven() {
    InvenData* invenData = SaveData::invenData.get();
    // Null is passed on to the caller, which has to test for it; the message is logged on each
    // such call.
    if (invenData == nullptr) {
        engine::Log::Error("Popup_Inven: the inventory is not loaded");
    }
    return invenData;
}

const DataTable* Popup_Inven::Tables() {
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        engine::Log::Error("Popup_Inven: the tables are not loaded");
        return nullptr;
    }
    return TableController::instance->dataTable;
}

std::string Popup_Inven::Localized(E_LocalizeKey key) {
    const DataTable* tables = Tables();
    return tables != nullptr ? tables->GetText(key) : std::string();
}

int Popup_Inven::DeckCount(int deck) {
    const InvenData* invenData = Inven();
    if (invenData == nullptr) {
        return 0;
    }
    const std::vector<int>* tanks = invenData->decklist.find(deck);
    // A deck without an entry counts as 0, the same as an empty one, so it can still be drawn as
    // empty places.
    return tanks != nullptr ? static_cast<int>(tanks->size()) : 0;
}

void Popup_Inven::Show(engine::SceneObject* object, bool shown) {
    // An object not set in the template is passed over, so callers can switch panels without
    // testing each one.
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void Popup_Inven::Show(CommonButton* button, bool shown) {
    if (button != nullptr) {
        button->GetObject().SetActive(shown);
    }
}

void Popup_Inven::Enable(engine::Image* image, bool enabled) {
    if (image != nullptr) {
        image->SetEnabled(enabled);
    }
}

void Popup_Inven::SetText(engine::Text* text, std::string value) {
    if (text != nullptr) {
        text->SetText(std::move(value));
    }
}

void Popup_Inven::SetTankSprite(engine::Image* image, const std::string& imageStr) {
    if (image == nullptr) {
        return;
    }
    // The sprite goes first, because the native size is taken from the sprite the image holds.
    image->SetSprite(CustomUtils::Utils::GetImageInAtlas("TanksAtlas", imageStr));
    image->SetNativeSize();
}

std::vector<InvenDeckTankLine*> Popup_Inven::DeckLines() const {
    std::vector<InvenDeckTankLine*> lines;
    // Lines whose object is gone are left out, so the result can be shorter than the stored list;
    // RefreshDeckLines uses that to notice that it must rebuild.
    for (const auto& line : _deckline) {
        if (line) {
            lines.push_back(line.Get());
        }
    }
    return lines;
}

std::vector<InvenTankLine*> Popup_Inven::TankLines() const {
    std::vector<InvenTankLine*> lines;
    // A position in the result is used elsewhere as the line number, which holds as long as none
    // of the stored lines has gone.
    for (const auto& line : _tankline) {
        if (line) {
            lines.push_back(line.Get());
        }
    }
    return lines;
}

template <class Line>
void Popup_Inven::ReleaseLines(std::vector<engine::Weak<Line>>& lines) {
    for (const auto& line : lines) {
        if (line) {
            // Lines go back through the ObjectManager that made them in MakeLine, and it may give
            // the same object out again.
            ObjectManager::ObjectDestroy(&line->GetObject(), false);
        }
    }
    // The references must go too: an object given out again would still look alive through its old
    // one.
    lines.clear();
}

template <class Line>
Line* Popup_Inven::MakeLine(engine::Transform* parent,
                            const std::shared_ptr<const engine::ObjectTemplate>& base, int index) {
    // Null is returned for a missing parent or template, a failed creation or a missing component.
    // The callers then leave that line out and go on with the next.
    if (parent == nullptr || base == nullptr) {
        engine::Log::Error("Popup_Inven: a line's parent or template is not set");
        return nullptr;
    }
    engine::SceneObject* object = ObjectManager::CreateSceneObject(
        parent, base, engine::Vec3{}, engine::Vec3{}, engine::Vec3{1, 1, 1}, false);
    if (object == nullptr) {
        return nullptr;
    }
    // A line given out again keeps its old place among its siblings; the lists are drawn in
    // the order they are made. Numbered names let scripts and tests press a given line.
    object->GetTransform().SetAsLastSibling();
    // A root named "Line" gives "Line0", "Line1" and so on, counted from the first line of its
    // list.
    object->SetName(base->Root().name + std::to_string(index));
    Line* line = object->GetComponent<Line>();
    if (line == nullptr) {
        engine::Log::Error("Popup_Inven: the template '" + base->File() +
                           "' has no line component");
        ObjectManager::ObjectDestroy(object, false);
    }
    return line;
}

void Popup_Inven::FitContent(engine::Transform* content, std::size_t lines) {
    if (content == nullptr) {
        return;
    }
    auto* rect = content->GetObject().GetComponent<engine::LayoutRect>();
    auto* grid = content->GetObject().GetComponent<engine::GridLayout>();
    // Both are needed, the grid for the cell size and the rect to be resized; without either the
    // content keeps its size.
    if (rect == nullptr || grid == nullptr) {
        return;
    }
    // The scroll range follows the lines: the content is as tall as its rows.
    const float rows = static_cast<float>(lines);
    // There is one gap fewer than there are rows: 3 rows of 100 with a spacing of 10 give 320. The
    // max keeps an empty list at 0 instead of taking off a gap.
    const float height = rows * grid->CellSize().y + std::max(0.0f, rows - 1) * grid->Spacing().y;
    rect->SetSizeDelta({rect->SizeDelta().x, height});
    // The cells are laid out after the resize, so that they are placed by the new height.
    grid->Rebuild();
}

bool Popup_Inven::EntryShown() const {
    // Replace mode has no flag of its own: the panel being active is the mode, so hiding the panel
    // ends it and showing it starts it.
    return goEntryTank != nullptr && goEntryTank->ActiveSelf();
}

void Popup_Inven::ShowWarning(const std::string& text) {
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        engine::Log::Error("Popup_Inven: no popup controller for the warning '" + text + "'");
        return;
    }
    if (auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning)) {
        warning->OpenPopup();
        warning->ShowMsg(text, {}, 2);
    }
}

// ---- the page ----

void Popup_Inven::InitUI() {
    // Buttons and toggles are bound once; a second Connect would run the tab handler twice for
    // each change.
    if (!_isInit) {
        _isInit = true;
        Show(goLevelUP, false);
        const auto bind = [](CommonButton* button, engine::Action<> action) {
            if (button != nullptr) {
                button->InitButton(std::move(action));
            }
        };
        bind(cancel_entryTank, [this] {
            Show(goTankList, true);
            Show(goEntryTank, false);
        });
        bind(close_tankinfo, [this] { Show(goTankInfo, false); });
        bind(levelUp, [this] { OnClick_LevelUp(); });
        bind(deckInOut, [this] { Onclick_DeckInOut(); });
        bind(confirm_LevelUp, [this] { Show(goLevelUP, false); });
        for (std::size_t i = 0; i < deckTab.size(); ++i) {
            if (deckTab[i] != nullptr) {
                const int tab = static_cast<int>(i);
                // The event comes for a toggle going off as well as on. The value is ignored here
                // because OnButtonDown_DeckTab reads the toggle itself. The tab number is captured
                // by value, as the loop moves on.
                deckTab[i]->onValueChanged.Connect(
                    *this, [this, tab](bool /*isOn*/) { OnButtonDown_DeckTab(tab); });
            }
        }
        // No deck has this number, so the call for tab 0 below is not taken for a repeat and
        // builds the first deck.
        _selectDeck = -1;
    }
    Show(goTankList, true);
    Show(goEntryTank, false);
    Show(goTankInfo, false);
    // The tank lines come before the tab, because choosing a deck updates the marks on lines that
    // must already exist. On the first showing they are drawn for deck -1 and get their marks from
    // that update.
    TankListInit();
    OnButtonDown_DeckTab(0);
}

void Popup_Inven::TankListInit() {
    ReleaseLines(_tankline);
    // The highlighted line has just been released, so the selection goes with it.
    _selectTank = -1;
    const InvenData* invenData = Inven();
    const std::size_t kinds = invenData != nullptr ? invenData->tanklist.size() : 0;
    // Rounds up, so that a part-filled last line is counted: with 4 tanks to a line, 9 kinds give
    // (9 + 3) / 4 = 3 lines, and 0 kinds give none.
    const std::size_t lines = (kinds + LineTankMax - 1) / LineTankMax;
    for (std::size_t line = 0; line < lines; ++line) {
        if (auto* made = MakeLine<InvenTankLine>(tsTank, tankLineBase, static_cast<int>(line))) {
            made->Init(static_cast<int>(line), _selectDeck);
            _tankline.push_back(engine::MakeWeak(made));
        }
    }
    // The height follows the lines really made, not the number asked for, so a line that failed
    // leaves no gap at the end.
    FitContent(tsTank, _tankline.size());
}

void Popup_Inven::OnButtonDown_DeckTab(int tab) {
    // A tap on the deck already shown does nothing, so the lines are not rebuilt and replace mode
    // stays as it is.
    if (tab == _selectDeck) {
        return;
    }
    // The range is tested before the toggle is read, since the number is used as an index.
    if (tab < 0 || tab >= static_cast<int>(deckTab.size()) || deckTab[tab] == nullptr) {
        engine::Log::Warning("Popup_Inven: there is no toggle for deck " + std::to_string(tab));
        return;
    }
    // When one toggle takes over from another, the one going off reports too; it must not become
    // the chosen deck.
    if (!deckTab[tab]->IsOn()) {
        return;
    }
    _selectDeck = tab;
    BuildDeckLines();
    RefreshDeckMarks();
    // The replace panel was filled for the deck just left, so a change of deck gives the
    // replacement up and brings the tank list back.
    if (EntryShown()) {
        Show(goEntryTank, false);
        Show(goTankList, true);
    }
}

void Popup_Inven::BuildDeckLines() {
    ReleaseLines(_deckline);
    // At least the deck limit is drawn, so that free places can be seen. With a limit of 5 and 5
    // to a line, a deck of 3 takes one line; a deck of 6 would take (6 + 4) / 5 = 2.
    const int slots = std::max(DeckCount(_selectDeck), ConstValue::GAMESTART_DECK_LIMIT);
    const int lines = (slots + LineDeckMax - 1) / LineDeckMax;
    for (int line = 0; line < lines; ++line) {
        if (auto* made = MakeLine<InvenDeckTankLine>(tsDeck, deckLineBase, line)) {
            made->Init(_selectDeck, line);
            _deckline.push_back(engine::MakeWeak(made));
        }
    }
    FitContent(tsDeck, _deckline.size());
    UpdateEmptyDeckHint();
}

void Popup_Inven::UpdateEmptyDeckHint() {
    const bool empty = DeckCount(_selectDeck) == 0;
    Show(goEmptyDeckHint, empty);
    if (empty && goEmptyDeckHint != nullptr && Tables() != nullptr) {
        SetText(goEmptyDeckHint->GetComponentInChildren<engine::Text>(),
                Tables()->GetText("EmptyDeckHint"));
    }
}

void Popup_Inven::RefreshDeckLines() {
    const int slots = std::max(DeckCount(_selectDeck), ConstValue::GAMESTART_DECK_LIMIT);
    const auto lines = static_cast<std::size_t>((slots + LineDeckMax - 1) / LineDeckMax);
    const std::vector<InvenDeckTankLine*> shown = DeckLines();
    // Lines are used again when their number still fits, and the count must be worked out just as
    // in BuildDeckLines, or each refresh would rebuild. After a rebuild the hint is already done,
    // hence the return.
    if (shown.size() != lines) {
        BuildDeckLines();
        return;
    }
    for (std::size_t line = 0; line < shown.size(); ++line) {
        shown[line]->Init(_selectDeck, static_cast<int>(line));
    }
    UpdateEmptyDeckHint();
}

void Popup_Inven::RefreshDeckMarks() {
    for (InvenTankLine* line : TankLines()) {
        // Redraws the part of each tank line that depends on the deck; levels and pieces need a
        // full Init, as after a level-up.
        line->DeckChangeUpdateLine(_selectDeck);
    }
}

void Popup_Inven::OnClick_Tank_TankList(int select) {
    // Cleared first, so that a tank without an entry does not open the panel with the data of the
    // tank chosen before: TankInfo stops when nothing is stored.
    _selectTankData.reset();
    const std::vector<InvenTankLine*> lines = TankLines();
    if (_selectTank >= 0) {
        const auto line = static_cast<std::size_t>(_selectTank / LineTankMax);
        if (line < lines.size()) {
            lines[line]->SelectOnOffUpdate(_selectTank, false);
        }
    }
    // A negative index takes the highlight off and opens nothing.
    if (select < 0) {
        return;
    }
    _selectTank = select;
    const auto line = static_cast<std::size_t>(select / LineTankMax);
    if (line < lines.size()) {
        lines[line]->SelectOnOffUpdate(select, true);
    }
    const InvenData* invenData = Inven();
    const InvenTankData* entry = invenData != nullptr ? invenData->GetInvenData(select) : nullptr;
    if (entry != nullptr) {
        // This is a copy, so it keeps the level of the moment of the tap and does not follow a
        // later level-up; selecting the tank again renews it.
        _selectTankData = *entry;
    }
    TankInfo();
}

void Popup_Inven::OnClick_Tank_Deck(int select) {
    InvenData* invenData = Inven();
    if (invenData == nullptr) {
        return;
    }
    // A tap on the deck has two meanings. In replace mode it names the place that the selected
    // tank takes, and the mode ends; otherwise it selects the tank standing there.
    if (EntryShown()) {
        invenData->ChangeDeckTank(_selectDeck, select, _selectTank);
        RefreshDeckLines();
        RefreshDeckMarks();
        Show(goEntryTank, false);
        Show(goTankList, true);
        return;
    }
    Show(goEntryTank, false);
    Show(goTankList, true);
    // The place in the deck is turned into the tank's table index, since the selection is kept by
    // table index. A negative result takes the path that opens nothing.
    OnClick_Tank_TankList(invenData->GetTableIndexOfDeck(_selectDeck, select));
}

void Popup_Inven::TankEntry() {
    // The selected tank has to stay unchanged while this panel is up: the next tap on the deck
    // puts that tank in.
    Show(goEntryTank, true);
    Show(goTankList, false);
    Show(goTankInfo, false);
    if (tank_entryTank != nullptr) {
        tank_entryTank->Init(_selectTank, _selectDeck);
    }
}

void Popup_Inven::TankInfo() {
    const InvenData* invenData = Inven();
    const DataTable* tables = Tables();
    if (!_selectTankData || invenData == nullptr || tables == nullptr) {
        return;
    }
    if (tank_tankinfo != nullptr) {
        tank_tankinfo->Init(_selectTank, _selectDeck);
    }
    const int need = invenData->GetNextLevelPiece(_selectTank);
    // No further pieces asked for means the top level, so the price is not looked up and the mark
    // for the top level takes the button's place.
    if (need <= 0) {
        Show(levelUp, false);
        Show(golevelUpMax, true);
    } else {
        Show(levelUp, true);
        const std::int64_t price = invenData->GetNextLevelPrice(_selectTank);
        SetText(text_levelUpPrice, CustomUtils::Utils::GetCommaFormat(price));
        Show(golevelUpMax, false);
        if (levelUp != nullptr) {
            // A level-up that cannot be paid for looks grey before the tap; the tap still
            // tells why.
            levelUp->SetOnOff(CanLevelUp(*_selectTankData, need, price), true);
        }
    }
    // The same button puts in and takes out, and its text follows the chosen deck: a tank can read
    // as in use in one deck and free in another.
    const bool inDeck = invenData->GetDeckInOut(_selectDeck, _selectTank);
    SetText(text_deckInOut, Localized(inDeck ? E_LocalizeKey::Remove : E_LocalizeKey::Use));
    if (deckInOut != nullptr) {
        // A tank not owned cannot be put into a deck: the button looks grey and warns.
        deckInOut->SetOnOff(inDeck || _selectTankData->isGain, true);
    }

    // The row is looked up for the level stored at selection, so the values below are those of
    // that level and not of the first.
    _selectBasedata = tables->GetTankBaseDataOfLevel(_selectTank, _selectTankData->level);
    if (_selectBasedata) {
        const TankBaseData& data = *_selectBasedata;
        SetText(text_name, tables->GetText(data.name_txt));
        SetText(text_Story, tables->GetText(data.story_txt));
        SetText(text_Target, tables->GetText(data.target_txt));
        SetText(text_attack, std::to_string(data.baseAttack));
        // A splash range of 0 is shown as a word, since the shot then hits a single target.
        SetText(text_splash, data.SplashRange == 0 ? Localized(E_LocalizeKey::Single)
                                                   : std::to_string(data.SplashRange));
        SetText(text_range, std::to_string(data.baseRange));
        SetText(text_speed, std::to_string(data.baseSpeed));
        SetText(text_desc, GetSkillText(data));
    }
    Show(goTankInfo, true);
}

std::string Popup_Inven::GetSkillText(const TankBaseData& basedata) const {
    // Without a selected tank the text is that of level 1.
    return GetSkillText(basedata, _selectTankData ? _selectTankData->level : 1);
}

std::string Popup_Inven::GetSkillText(const TankBaseData& basedata, int level) {
    const DataTable* tables = Tables();
    const std::string pattern = tables != nullptr ? tables->GetText(basedata.skill_txt) : "";
    // Level 1 adds nothing. With a first value of 10 and 2.5 per level, level 2 gives 12.5 and
    // level 3 gives 15.
    const auto steps = static_cast<float>(level - 1);
    const float skill = basedata.Skill_First + basedata.Skill_LevelUp * steps;
    const std::string& key = basedata.skill_txt;
    // The text key picks the formula, so the cases below must match the placeholders in that key's
    // text. A key added to the tables needs a case here, or its pattern comes back unfilled.
    const auto is = [&key](std::initializer_list<const char*> keys) {
        return std::any_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; });
    };
    if (is({"TankbaseData_skill_1"})) {
        // The fraction is cut before multiplying: 12.5 is shown as 12, 24, 36 and 48, not 12, 25,
        // 37 and 50.
        const auto v = static_cast<int>(skill);
        return engine::Format(pattern, v, 2 * v, 3 * v, 4 * v);
    }
    if (is({"TankbaseData_skill_2", "TankbaseData_skill_3", "TankbaseData_skill_6",
            "TankbaseData_skill_10"})) {
        return engine::Format(pattern, static_cast<int>(skill));
    }
    if (is({"TankbaseData_skill_4", "TankbaseData_skill_5", "TankbaseData_skill_9",
            "TankbaseData_skill_11"})) {
        // Keeps one decimal, for values where cutting to a whole number would hide the growth: 1.5
        // stays 1.5.
        return engine::Format(pattern, engine::FormatNumber(skill, "0.0"));
    }
    // Here the growth is added to the duration instead of the first skill value: 3 with 0.5 per
    // level reads 4.0 at level 3.
    if (is({"TankbaseData_skill_7", "TankbaseData_skill_12", "TankbaseData_skill_13"})) {
        return engine::Format(
            pattern, engine::FormatNumber(basedata.during + basedata.Skill_LevelUp * steps, "0.0"));
    }
    if (is({"TankbaseData_skill_8"})) {
        // Here the growth is added to the base attack, and the first skill value is not used: an
        // attack of 100 with 20 per level reads 140 at level 3.
        return engine::Format(pattern, static_cast<int>(basedata.Skill_LevelUp * steps +
                                                        static_cast<float>(basedata.baseAttack)));
    }
    return pattern;
}

bool Popup_Inven::CanLevelUp(const InvenTankData& tank, int need, std::int64_t price) {
    // These are the conditions OnClick_LevelUp checks one by one. The two must be changed
    // together, or a button could look ready and then warn.
    return tank.isGain && tank.remainPiece >= need && SaveData::baseData != nullptr &&
           SaveData::baseData->curGold >= price;
}

void Popup_Inven::OnClick_LevelUp() {
    InvenData* invenData = Inven();
    const DataTable* tables = Tables();
    if (_selectTank < 0 || invenData == nullptr || tables == nullptr ||
        SaveData::baseData == nullptr) {
        return;
    }
    // The entry is read straight from the inventory, not from the copy made at selection, and the
    // pointer is used again after the upgrade to show the new values.
    const InvenTankData* entry = invenData->GetInvenData(_selectTank);
    const int need = invenData->GetNextLevelPiece(_selectTank);
    if (entry == nullptr || need <= 0) {
        return;  // no such tank, or the top level: there is nothing to buy
    }
    if (!entry->isGain) {
        ShowWarning(tables->GetText("TankNotOwned"));
        return;
    }
    // The checks go from owning the tank to pieces to gold and stop at the first that fails, so
    // one tap gives one warning.
    if (entry->remainPiece < need) {
        ShowWarning(Localized(E_LocalizeKey::LackOfPiece));
        return;
    }
    const std::int64_t price = invenData->GetNextLevelPrice(_selectTank);
    if (SaveData::baseData->curGold < price) {
        ShowWarning(Localized(E_LocalizeKey::LackOfMoney));
        return;
    }
    if (SoundController* sound = SoundController::Instance()) {
        sound->PlayEffectSound(E_EffectSoundList::LevelUp, 0);
    }
    // The inventory has the last word: when it refuses, the result panel stays hidden and the
    // lines are not redrawn.
    if (!invenData->UpgradeLevel(_selectTank)) {
        engine::Log::Warning("Popup_Inven: the level-up of tank " + std::to_string(_selectTank) +
                             " was refused");
        return;
    }

    Show(goLevelUP, true);
    if (effect_levelUp != nullptr) {
        effect_levelUp->Play();
    }
    const TankBaseData* row = tables->GetTankData(_selectTank);
    if (row != nullptr) {
        SetText(text_tankName, tables->GetText(row->name_txt));
        SetTankSprite(img_Tank, row->imageStr);
    }
    // Asked again after the upgrade, since it now means the pieces for the level after the new
    // one; the earlier value belongs to the step just paid.
    const int nextNeed = invenData->GetNextLevelPiece(_selectTank);
    if (nextNeed <= 0) {
        // The new level is the top one: a full bar and "Max" instead of dividing by nothing.
        if (slider_piece != nullptr) {
            slider_piece->SetValue(1);
        }
        SetText(text_piece, Localized(E_LocalizeKey::Max));
    } else {
        if (slider_piece != nullptr) {
            // Both sides are cast before dividing, as whole numbers would give 0 until the bar is
            // full: 3 pieces of 10 must give 0.3.
            slider_piece->SetValue(static_cast<float>(entry->remainPiece) /
                                   static_cast<float>(nextNeed));
        }
        SetText(text_piece, engine::Format("{0}/{1}", entry->remainPiece, nextNeed));
    }
    // The entry already holds the new level, so the one before is worked back from it: a tank now
    // at 4 shows LV.3 and LV.4.
    SetText(text_beforeLevel, engine::Format("LV.{0}", entry->level - 1));
    SetText(text_curLevel, engine::Format("LV.{0}", entry->level));

    // The information panel was filled from the old level, so it is closed rather than left
    // showing old values.
    Show(goTankInfo, false);
    RefreshDeckLines();
    const std::vector<InvenTankLine*> lines = TankLines();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // A full Init, because the level and the pieces have changed and not just the deck marks.
        // The deck lines above show the same tank and are refreshed as well.
        lines[line]->Init(static_cast<int>(line), _selectDeck);
    }
}

void Popup_Inven::Onclick_DeckInOut() {
    InvenData* invenData = Inven();
    if (invenData == nullptr || _selectTank < 0 || _selectDeck < 0) {
        return;
    }
    if (invenData->GetDeckInOut(_selectDeck, _selectTank)) {
        // Taking a tank out asks for neither ownership nor a free place; those checks are for
        // putting one in.
        invenData->DelectDeckTank(_selectDeck, _selectTank);
    } else {
        const InvenTankData* entry = invenData->GetInvenData(_selectTank);
        // Ownership comes before the check for a full deck, so that a tank not owned cannot start
        // replace mode.
        if (entry == nullptr || !entry->isGain) {
            ShowWarning(Tables() != nullptr ? Tables()->GetText("TankNotOwned") : "");
            return;
        }
        if (invenData->isDeckMax(_selectDeck)) {
            // Nothing changes in the deck yet: the next tap on one of its places completes the
            // swap. The return matters, because the lines at the end would close the replace panel
            // just opened.
            TankEntry();
            return;
        }
        invenData->AddDeckTank(_selectDeck, _selectTank);
    }
    // Both outcomes end here, since adding and removing each change the deck lines and the marks
    // in the tank list.
    RefreshDeckLines();
    RefreshDeckMarks();
    Show(goEntryTank, false);
    Show(goTankInfo, false);
    Show(goTankList, true);
}
