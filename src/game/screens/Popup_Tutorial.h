// The guide: ten pages, five about the world screen and five about the battle, with arrows,
// two tabs that jump to each half, and the page's localised title and text.
#pragma once

#include <vector>

#include "engine/core/Math.h"

#include "game/ui/PopupBase.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
class CommonButton;

class Popup_Tutorial : public PopupBase {
  public:
    /// Pages 0..4 guide the world screen, 5..9 the battle.
    static constexpr int WorldPage_MAX = 5;
    static constexpr int Page_MAX = 10;
    /// The colours of the shown page's dot and of the others.
    static constexpr engine::Color kDotLit{1.0f, 0.82f, 0.25f, 1};
    static constexpr engine::Color kDotDim{0.45f, 0.5f, 0.58f, 1};

    // Set in the template.
    CommonButton* close = nullptr;
    CommonButton* pageL = nullptr;
    CommonButton* pageR = nullptr;
    CommonButton* WorldPage = nullptr;
    CommonButton* IngamePage = nullptr;
    /// One object per page, shown alone.
    std::vector<engine::SceneObject*> goPage;
    engine::Text* text_subTitle = nullptr;
    engine::Text* text_desc = nullptr;
    engine::Text* text_Page = nullptr;
    /// One dot per page under the page; the shown page's dot is lit.
    std::vector<engine::Image*> pageDot;

    /// Binds the buttons the first time; every hand-out starts on the first page.
    void InitUI() override;
    void OpenPopup() override;
    /// Closes; on the first visit to the world after the app started, offers the due daily gift.
    void ClosePopup(bool bEscape) override;
    /// Shows page `page` (from 0); a page outside 0..Page_MAX - 1 changes nothing.
    void SetPage(int page);

    [[nodiscard]] int Page() const { return _Page; }

    static void DescribeFields(engine::ComponentFields<Popup_Tutorial>& fields);

  private:
    bool _isInit = false;
    int _Page = 0;
};
