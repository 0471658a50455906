// The stars per stage as kept in the preferences store under STAGE_CLEAR: "0:3,1:2,2:3," (stage
// and stars, every entry followed by a comma, in the order the stages first got a result).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/OrderedMap.h"

class StageClearText {
  public:
    using Map = engine::OrderedMap<int, int>;

    /// Adds the entries of `text` to `stageClearInfo` in order; a stage already present keeps
    /// its entry (the first occurrence wins). Reading stops at the first empty piece. Pieces
    /// that are not "number:number" are skipped, with one log line for the text. `clearedStage`
    /// is raised to every added stage number that is larger.
    static void Merge(std::string_view text, Map& stageClearInfo, int& clearedStage);
    /// "{stage}:{stars}," for every entry, in map order.
    [[nodiscard]] static std::string Write(const Map& stageClearInfo);
};
