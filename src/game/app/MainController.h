// What must survive scene changes (the chosen stage and deck, the player's stage results) and
// the device's back key; its Init loads the tables and starts the popups and the user info.
#pragma once

#include <memory>
#include <optional>

#include "game/data/BaseController.h"
#include "game/data/StageData.h"
#include "game/player/UserInfo.h"

class MainController : public BaseController {
  public:
    /// The one controller, set by InitCache; nullptr before and after its life.
    static inline MainController* instance = nullptr;

    /// The stage chosen on the world map; empty until one is chosen.
    std::optional<StageData> curStage;
    /// The deck chosen in the stage popup, 0..4.
    int selectedDeck = 0;

    /// The stage results and highest level; nullptr before InitCache.
    [[nodiscard]] UserInfo* userInfo() const { return _userInfo.get(); }

    /// The shared start-up, then keeps its object across scene changes.
    void Init() override;
    /// Becomes `instance`, loads the tables ("TableController"), starts the popup controller
    /// ("PopupCanvas") and builds the user info.
    void InitCache() override;

  protected:
    /// The back key: closes the top popup, or on the world map opens the quit popup.
    void Update() override;
    void OnDestroy() override;

  private:
    static constexpr float kSaveNoticeSeconds = 4.0f;
    /// Shows the oldest save notice (a failed write, a damaged or newer save) in the warning
    /// popup when it is free.
    void ShowSaveNotice();

    std::unique_ptr<UserInfo> _userInfo;
};
