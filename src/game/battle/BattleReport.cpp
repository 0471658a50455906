// The per-kind battle report.
#include "game/battle/BattleReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/combat/TankInfo.h"

namespace {

// Adds up battle figures per tank kind in one shared report and turns them into JSON. Each
// recorder goes through Of, which finds or makes the totals for the tank's table index, so tanks
// of the same kind share one entry. Reset must run between battles, or the new figures are added
// to the old ones. TwoDecimals rounds the seconds for ToJson; for example 1.237 becomes 123.7,
// then 124, then 1.24.
double TwoDecimals(float seconds) {
    return std::round(static_cast<double>(seconds) * 100.0) / 100.0;
}

}  // namespace

// The report is made on the first call and lives until the program ends, so its figures outlast a
// scene change.
BattleReport& BattleReport::Current() {
    static BattleReport report;
    return report;
}

void BattleReport::Reset() {
    _kinds.clear();
}

BattleReport::KindTotals* BattleReport::Of(const TankInfo* tankinfo) {
    if (tankinfo == nullptr) {
        return nullptr;
    }
    // Indexing the map makes a zeroed entry the first time a kind is recorded. The pointer stays
    // valid while other kinds are added, but not after Reset.
    return &_kinds[tankinfo->tankBaseData.tankindex];
}

void BattleReport::AddDamage(const TankInfo* tankinfo, std::int64_t damage) {
    if (KindTotals* totals = Of(tankinfo); totals != nullptr && damage > 0) {
        totals->damage += damage;
    }
}

void BattleReport::AddKill(const TankInfo* tankinfo) {
    if (KindTotals* totals = Of(tankinfo)) {
        ++totals->kills;
    }
}

void BattleReport::AddShot(const TankInfo* tankinfo) {
    if (KindTotals* totals = Of(tankinfo)) {
        ++totals->shots;
    }
}

void BattleReport::AddSlow(const TankInfo* tankinfo, float seconds) {
    if (KindTotals* totals = Of(tankinfo)) {
        totals->slowSeconds += seconds;
    }
}

void BattleReport::AddStun(const TankInfo* tankinfo, float seconds) {
    if (KindTotals* totals = Of(tankinfo)) {
        totals->stunSeconds += seconds;
    }
}

std::int64_t BattleReport::totalDamage() const {
    std::int64_t sum = 0;
    for (const auto& [kind, totals] : _kinds) {
        sum += totals.damage;
    }
    return sum;
}

nlohmann::ordered_json BattleReport::ToJson() const {
    // Made as an array from the start, so an empty report gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [kind, totals] : _kinds) {
        nlohmann::ordered_json entry;
        entry["kind"] = kind;
        entry["damage"] = totals.damage;
        entry["kills"] = totals.kills;
        entry["shots"] = totals.shots;
        entry["slow"] = TwoDecimals(totals.slowSeconds);
        entry["stun"] = TwoDecimals(totals.stunSeconds);
        list.push_back(entry);
    }
    return list;
}
