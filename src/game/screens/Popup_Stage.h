// The stage popup of the world map: the stage number, the saved decks with the chosen deck's
// tanks, the stage's rewards and enemy kinds, and the start of the battle for fuel.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Weak.h"
#include "game/ui/PopupBase.h"

namespace engine {
class ObjectTemplate;
class SceneObject;
class ScrollView;
class Text;
class Toggle;
class ToggleGroup;
class Transform;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;
class StageDeckItemLine;
class StageMonsterItemLine;
class StageRewardItemLine;
struct StageData;

// The popup keeps the deck last shown between showings (the battle plays it), while its tab
// marks go back to the first tab. Its three lists are rebuilt from pooled lines on every
// hand-out; lines handed back stay under their list, switched off, for the next hand-out.
class Popup_Stage : public PopupBase {
  public:
    using Template = std::shared_ptr<const engine::ObjectTemplate>;

    static constexpr int LineItemMax = 3;  // slots per line

    CommonButton* close = nullptr;
    CommonButton* gameStart = nullptr;
    engine::Text* title = nullptr;
    std::vector<engine::SceneObject*> On;   // the tabs' selected look
    std::vector<engine::SceneObject*> Off;  // the tabs' unselected look

    engine::ScrollView* srDeck = nullptr;
    engine::Transform* tsDeck = nullptr;  // parent of the deck lines
    engine::ToggleGroup* tgDeck = nullptr;
    std::vector<engine::Toggle*> deckTab;  // one per deck, in deck order
    Template deckLineBase;

    engine::ScrollView* srReward = nullptr;
    engine::Transform* tsReward = nullptr;
    Template rewardLineBase;

    engine::ScrollView* srMonster = nullptr;
    engine::Transform* tsMonster = nullptr;
    Template monsterLineBase;

    void InitUI() override;
    /// Every tab mark off, then the first tab's on.
    void TabInit();
    /// Shows deck `tab` when its toggle is on (a toggle being switched off changes nothing) and
    /// makes it the battle's deck.
    void OnButtonDown_DeckTab(int tab);
    /// Hands every deck line back to the pool.
    void DeckClear();
    /// Two lines of the current stage's rewards.
    void RewardInit();
    /// The current stage's enemy kinds: two lines, more when there are over six kinds.
    void MonsterInit();
    /// Starts the battle with the chosen deck for the stage's fuel; a deck under six tanks is
    /// refused with a warning.
    void OnButtonDown_GameStart();

    /// The deck shown (and played).
    [[nodiscard]] int SelectDeck() const { return _selectDeck; }
    /// The lines made by the last build of each list, in line order.
    [[nodiscard]] std::vector<StageDeckItemLine*> DeckLines() const;
    [[nodiscard]] std::vector<StageRewardItemLine*> RewardLines() const;
    [[nodiscard]] std::vector<StageMonsterItemLine*> MonsterLines() const;

    /// The tank kinds of saved deck `deck`, or nullptr when there is no such deck.
    [[nodiscard]] static const std::vector<int>* Deck(int deck);
    /// The stage being shown (MainController's curStage), or nullptr.
    [[nodiscard]] static const StageData* CurStage();

    static void DescribeFields(engine::ComponentFields<Popup_Stage>& fields);

  private:
    /// A line from `base` under `parent` through the pool, or nullptr (logged).
    template <class Line>
    Line* MakeLine(engine::Transform* parent, const Template& base, const char* list);
    /// Hands the lines back and empties the list.
    template <class Line>
    static void ReleaseLines(std::vector<engine::Weak<Line>>& lines);
    /// Sizes the list's content to its lines (one column of the parent's grid) and shows its
    /// top.
    static void FitContent(engine::ScrollView* scroll, engine::Transform* parent, int lines);

    bool _isInit = false;
    int _selectDeck = 0;
    std::vector<engine::Weak<StageDeckItemLine>> _deckline;
    std::vector<engine::Weak<StageRewardItemLine>> _rewardline;
    std::vector<engine::Weak<StageMonsterItemLine>> _monsterline;
};
