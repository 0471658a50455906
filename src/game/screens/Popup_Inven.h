// The inventory page: the five decks with the tanks of the selected one, the list of every tank
// kind with level and pieces, a tank's information panel (level-up, into or out of the deck),
// the replace panel for a full deck and the level-up result panel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Weak.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/TankBaseData.h"
#include "game/player/InvenTankData.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Image;
class ObjectTemplate;
class ParticleEffect;
class SceneObject;
class ScrollView;
class Slider;
class Text;
class Toggle;
class Transform;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;
class DataTable;
class InvenData;
class InvenDeckTankLine;
class InvenTankLine;
class TankSlotBase;

// Lines of deck slots and of tank slots are made from their templates through the object pool
// and handed back to it whenever the lists are rebuilt. The selected deck survives closing (the
// popup object is reused), the selected tank does not. Only owned tanks go into a deck: a tank
// not owned is refused with a warning (the button looks grey for it).
class Popup_Inven : public PopupBase {
  public:
    static constexpr int LineDeckMax = 3;  // deck slots per line
    static constexpr int LineTankMax = 4;  // tank slots per line

    // The deck row.
    engine::ScrollView* srDeck = nullptr;
    engine::Transform* tsDeck = nullptr;                         // parent of the deck lines
    std::vector<engine::Toggle*> deckTab;                        // one per deck
    std::shared_ptr<const engine::ObjectTemplate> deckLineBase;  // an InvenDeckTankLine

    // The tank list.
    engine::SceneObject* goTankList = nullptr;
    /// What to do with an empty deck, shown over it while the chosen deck has no tank.
    engine::SceneObject* goEmptyDeckHint = nullptr;
    engine::Transform* tsTank = nullptr;                         // parent of the tank lines
    std::shared_ptr<const engine::ObjectTemplate> tankLineBase;  // an InvenTankLine

    // The replace panel.
    engine::SceneObject* goEntryTank = nullptr;
    TankSlotBase* tank_entryTank = nullptr;
    CommonButton* cancel_entryTank = nullptr;

    // The information panel.
    engine::SceneObject* goTankInfo = nullptr;
    CommonButton* close_tankinfo = nullptr;
    TankSlotBase* tank_tankinfo = nullptr;
    engine::Text* text_name = nullptr;
    engine::Text* text_Story = nullptr;
    engine::Text* text_Target = nullptr;
    engine::Text* text_attack = nullptr;
    engine::Text* text_splash = nullptr;
    engine::Text* text_range = nullptr;
    engine::Text* text_speed = nullptr;
    engine::Text* text_desc = nullptr;
    CommonButton* levelUp = nullptr;
    engine::Text* text_levelUpPrice = nullptr;
    engine::SceneObject* golevelUpMax = nullptr;
    CommonButton* deckInOut = nullptr;
    engine::Text* text_deckInOut = nullptr;

    // The level-up result panel.
    engine::SceneObject* goLevelUP = nullptr;
    engine::ParticleEffect* effect_levelUp = nullptr;
    engine::Text* text_tankName = nullptr;
    engine::Image* img_Tank = nullptr;
    engine::Slider* slider_piece = nullptr;
    engine::Text* text_piece = nullptr;
    engine::Text* text_beforeLevel = nullptr;
    engine::Text* text_curLevel = nullptr;
    CommonButton* confirm_LevelUp = nullptr;

    /// On every hand-out: the tank list shown, the other panels hidden, the tank list rebuilt
    /// and the first deck shown unless a deck is shown already.
    void InitUI() override;
    /// Rebuilds the tank list (one line per four kinds) and clears the selection.
    void TankListInit();
    /// Shows deck `tab` when it is not shown yet and its toggle is on; leaves the replace mode.
    void OnButtonDown_DeckTab(int tab);
    /// A deck slot was pressed (`select` = its deck position): in the replace mode the selected
    /// tank takes that position; otherwise the slot's tank is selected and its information shown.
    void OnClick_Tank_Deck(int select);
    /// A tank-list slot was pressed (`select` = the tank's kind); -1 only clears the selection.
    void OnClick_Tank_TankList(int select);
    /// The replace mode: the next deck slot pressed takes the selected tank.
    void TankEntry();
    /// Fills and shows the information panel of the selected tank.
    void TankInfo();
    /// The skill description of `basedata` at the selected tank's level.
    [[nodiscard]] std::string GetSkillText(const TankBaseData& basedata) const;
    /// The skill description of `basedata` for a tank of level `level`: the localized text of
    /// its skill key filled with the skill's figures.
    [[nodiscard]] static std::string GetSkillText(const TankBaseData& basedata, int level);
    /// Raises the selected tank's level for pieces and gold, or warns what is lacking.
    void OnClick_LevelUp();
    /// Takes the selected tank out of the deck, puts it in, or asks which slot it replaces.
    void Onclick_DeckInOut();

    [[nodiscard]] int SelectDeck() const { return _selectDeck; }
    [[nodiscard]] int SelectTank() const { return _selectTank; }
    /// The deck lines and the tank lines shown now, in order.
    [[nodiscard]] std::vector<InvenDeckTankLine*> DeckLines() const;
    [[nodiscard]] std::vector<InvenTankLine*> TankLines() const;

    // Shared by the popup's slots and lines.
    /// The player's inventory, or nullptr (logged) before the saves are loaded.
    [[nodiscard]] static InvenData* Inven();
    /// The loaded tables, or nullptr (logged).
    [[nodiscard]] static const DataTable* Tables();
    /// The localized interface text of `key` (empty without tables).
    [[nodiscard]] static std::string Localized(E_LocalizeKey key);
    /// The number of tanks in `deck` (0 for a deck that does not exist).
    [[nodiscard]] static int DeckCount(int deck);
    /// Null-safe helpers for optional parts of the templates.
    static void Show(engine::SceneObject* object, bool shown);
    static void Show(CommonButton* button, bool shown);
    static void Enable(engine::Image* image, bool enabled);
    static void SetText(engine::Text* text, std::string value);
    /// The tank picture `imageStr` of "TanksAtlas" at its own size.
    static void SetTankSprite(engine::Image* image, const std::string& imageStr);

    static void DescribeFields(engine::ComponentFields<Popup_Inven>& fields);

  private:
    void UpdateEmptyDeckHint();

    /// True when `tank` is owned and its next level (`need` pieces, `price` gold) can be paid.
    [[nodiscard]] static bool CanLevelUp(const InvenTankData& tank, int need, std::int64_t price);

    void ShowWarning(const std::string& text);
    void RefreshDeckLines();
    void RefreshDeckMarks();
    void BuildDeckLines();
    template <class Line>
    static void ReleaseLines(std::vector<engine::Weak<Line>>& lines);
    template <class Line>
    static Line* MakeLine(engine::Transform* parent,
                          const std::shared_ptr<const engine::ObjectTemplate>& base, int index);
    static void FitContent(engine::Transform* content, std::size_t lines);
    [[nodiscard]] bool EntryShown() const;

    bool _isInit = false;
    int _selectDeck = -1;
    int _selectTank = -1;
    std::optional<InvenTankData> _selectTankData;
    std::optional<TankBaseData> _selectBasedata;
    // Weak: a line handed back to the pool and freed later must not be touched.
    std::vector<engine::Weak<InvenDeckTankLine>> _deckline;
    std::vector<engine::Weak<InvenTankLine>> _tankline;
};
