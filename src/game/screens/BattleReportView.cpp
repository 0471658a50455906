// The result popups' details view.
#include "game/screens/BattleReportView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleReport.h"
#include "game/data/TableController.h"
#include "game/screens/ChildWidget.h"
#include "game/ui/CommonButton.h"

// Shows a battle's totals per tank kind as text rows in a panel that a button opens and closes.
// Refresh finds the widgets on first use, sorts the kinds by damage, fills one row per kind and
// leaves the panel closed. Widgets that were not found stay null and are passed over.
MB_REGISTER_COMPONENT(BattleReportView);

namespace {

std::string KindName(int kind) {
    const TableController* tables = TableController::instance;
    if (tables == nullptr || tables->dataTable == nullptr) {
        return "Tank " + std::to_string(kind);
    }
    const TankBaseData* row = tables->dataTable->GetTankData(kind);
    if (row == nullptr) {
        return "Tank " + std::to_string(kind);
    }
    const std::string name = tables->dataTable->GetText(row->name_txt);
    // An empty table text falls back to the name in the tank's own row.
    return name.empty() ? row->tankName : name;
}

}  // namespace

void BattleReportView::InitUI() {
    if (_isInit) {
        return;
    }
    // Set before the lookups, so a second call cannot append the rows again.
    _isInit = true;
    const std::string owner = "BattleReportView '" + GetObject().Path() + "'";
    if (auto* button =
            screens::ChildWidget<CommonButton>(&GetTransform(), {"DetailsButton"}, owner)) {
        button->InitButton([this] { Toggle(); });
    }
    _panel = CustomUtils::Utils::GetChildByPath(&GetTransform(), {"Panel"});
    for (int i = 1; i <= ROW_MAX; ++i) {
        // A missing row is still added as null, which keeps each index matched to its row number.
        _rows.push_back(screens::ChildWidget<engine::Text>(
            &GetTransform(), {"Panel", "row_" + std::to_string(i)}, owner));
    }
}

void BattleReportView::Refresh(const BattleReport& report) {
    InitUI();
    std::vector<std::pair<int, BattleReport::KindTotals>> kinds(report.kinds().begin(),
                                                                report.kinds().end());
    // Kinds with equal damage keep the report's order. With more kinds than rows, those with the
    // least damage are not shown.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
        return a.second.damage > b.second.damage;
    });
    // At least 1, so a battle without damage gives shares of 0 instead of dividing by zero.
    const double total = static_cast<double>(std::max<std::int64_t>(report.totalDamage(), 1));
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i] == nullptr) {
            continue;
        }
        if (i >= kinds.size()) {
            // Spare rows are blanked, or they would keep the text of an earlier report.
            _rows[i]->SetText("");
            continue;
        }
        const auto& [kind, t] = kinds[i];
        _rows[i]->SetText(Line(KindName(kind), static_cast<double>(t.damage) / total, t.damage,
                               t.kills, t.shots, t.slowSeconds, t.stunSeconds));
    }
    if (_panel != nullptr) {
        _panel->GetObject().SetActive(false);
    }
}

void BattleReportView::Toggle() {
    if (_panel != nullptr) {
        _panel->GetObject().SetActive(!_panel->GetObject().ActiveSelf());
    }
}

bool BattleReportView::panelOpen() const {
    return _panel != nullptr && _panel->GetObject().ActiveSelf();
}

std::string BattleReportView::Line(const std::string& name, double share, std::int64_t damage,
                                   int kills, int shots, float slowSeconds, float stunSeconds) {
    // Each share is rounded by itself, so the rows need not add up to 100: three equal kinds show
    // 33% each.
    std::string line = name + "  " + std::to_string(static_cast<int>(std::lround(share * 100))) +
                       "%  " + engine::Format("{0:N0}", {damage}) + " dmg  " +
                       std::to_string(kills) + " kills  " + std::to_string(shots) + " shots";
    // Shorter times would round to "0.0" at one decimal, so the part is left out.
    if (slowSeconds >= 0.05f) {
        line += engine::Format("  slow {0:0.0} s", {static_cast<double>(slowSeconds)});
    }
    if (stunSeconds >= 0.05f) {
        line += engine::Format("  stun {0:0.0} s", {static_cast<double>(stunSeconds)});
    }
    return line;
}
