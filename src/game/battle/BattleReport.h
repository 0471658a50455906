// What each tank kind did in the current battle: damage dealt, kills, shots, and the seconds of
// slow and stun its hits held on enemies. The combat code records into it as things happen; the
// result popups and the autoplay line read it when the battle ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct TankInfo;

class BattleReport {
  public:
    /// The figures of one tank kind.
    struct KindTotals {
        std::int64_t damage = 0;  // hit points taken from enemies (no overkill)
        int kills = 0;
        int shots = 0;  // bullets, mines and tornadoes sent out
        float slowSeconds = 0;
        float stunSeconds = 0;
    };

    /// The report of the battle being played (one battle at a time).
    static BattleReport& Current();

    /// Empties the report; the battle calls it when it (re)starts.
    void Reset();
    /// Each recorder ignores a hit or shot without a tank (a null `tankinfo`).
    void AddDamage(const TankInfo* tankinfo, std::int64_t damage);
    void AddKill(const TankInfo* tankinfo);
    void AddShot(const TankInfo* tankinfo);
    void AddSlow(const TankInfo* tankinfo, float seconds);
    void AddStun(const TankInfo* tankinfo, float seconds);

    /// Totals by tank kind (table index), in kind order; kinds that did nothing are absent.
    [[nodiscard]] const std::map<int, KindTotals>& kinds() const { return _kinds; }
    [[nodiscard]] std::int64_t totalDamage() const;
    /// One object per kind: {"kind", "damage", "kills", "shots", "slow", "stun"} (seconds to
    /// two decimals), in kind order.
    [[nodiscard]] nlohmann::ordered_json ToJson() const;

  private:
    KindTotals* Of(const TankInfo* tankinfo);

    std::map<int, KindTotals> _kinds;
};
