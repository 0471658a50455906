// One interface text of the table "Localization": its key, English and Korean text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct LocalizeData {
    std::string key;
    std::string eng;  // the text shown, whatever the device language
    std::string kor;  // held, never shown

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<LocalizeData> Read(TableRow& row);
};
