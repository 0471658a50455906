// One world-map page of the table "WorldMapData": a chapter, or a page without stages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct WorldMapData {
    std::int32_t index = 0;   // key; chapter number from 1
    std::int32_t endmap = 0;  // 1 for a page that holds no stages
    std::string chapterName;  // shown as it is

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<WorldMapData> Read(TableRow& row);
};
