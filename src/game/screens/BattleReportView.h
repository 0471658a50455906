// The details view of the result popups: a button that opens a panel with one line per tank kind
// of the battle just played, the kinds that did most of the damage first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine
class BattleReport;

class BattleReportView : public engine::Component {
  public:
    /// Rows the panel holds ("Panel/row_1" .. "Panel/row_6"): one per deck kind.
    static constexpr int ROW_MAX = 6;

    /// Finds "DetailsButton", "Panel" and its rows (logging what is missing), once.
    void InitUI();
    /// Fills the rows from `report` and closes the panel.
    void Refresh(const BattleReport& report);
    /// Opens or closes the panel (the details button).
    void Toggle();
    [[nodiscard]] bool panelOpen() const;

    /// The line of one kind: name, share of the damage, damage, kills, shots, and the seconds
    /// of slow and stun when there were any.
    static std::string Line(const std::string& name, double share, std::int64_t damage, int kills,
                            int shots, float slowSeconds, float stunSeconds);

  private:
    bool _isInit = false;
    engine::Transform* _panel = nullptr;
    std::vector<engine::Text*> _rows;
};
