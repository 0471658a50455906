// Turns one CSV text resource into rows of typed cells (whole number, decimal or text) keyed by
// the header's column names. It knows nothing of what any table means.
#pragma once

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/OrderedMap.h"

/// One cell: a 32-bit whole number, a 32-bit decimal, or text, decided by the cell's text.
using CSVValue = std::variant<std::int32_t, float, std::string>;

/// One row: cells by column name, in header order. `line` is the row's line in the file
/// (the header is line 1), for messages.
struct CSVRow {
    int line = 0;
    engine::OrderedMap<std::string, CSVValue> cells;
};

/// The rows of a table in file order, header excluded.
using CSVTable = std::vector<CSVRow>;

class CSVReader {
  public:
    CSVReader() = delete;

    /// A line break: CR LF, LF CR, LF or CR, tried in that order.
    static const std::regex LINE_SPLIT_RE;
    /// A comma that separates fields: one after which the rest of the line holds an even number
    /// of double quotes, so commas inside a quoted field do not split it.
    static const std::regex SPLIT_RE;
    /// Stripped from both ends of every field (every one of them, not only one).
    static constexpr std::string_view TRIM_CHARS = "\"";

    /// The table in the text resource "CSV/<infileName>" (e.g. "TankBaseData",
    /// "Stage/Phase1/Stage03"). nullopt, logged, when there is no such text resource; a present
    /// resource always gives a table, possibly empty.
    [[nodiscard]] static std::optional<CSVTable> Read(std::string_view infileName);

    /// The table in `text`: the rows under the header line; lines whose first field is empty
    /// are skipped. Fewer than two lines give no rows.
    [[nodiscard]] static CSVTable Parse(std::string_view text);

    /// The lines of `text`, split at the line breaks LINE_SPLIT_RE matches (same result, in one
    /// pass); empty text gives one empty line.
    [[nodiscard]] static std::vector<std::string> SplitLines(std::string_view text);

    /// The fields of one line, split at the commas SPLIT_RE matches (same result, in one pass
    /// over the line; the regex itself needs stack in proportion to the line's length).
    [[nodiscard]] static std::vector<std::string> SplitFields(std::string_view line);

    /// One field as a cell: quotes trimmed, "\n" (backslash, n), "<br>" and "<c>" replaced by a
    /// line feed, a line feed and a comma (in that order), then its kind decided.
    [[nodiscard]] static CSVValue ParseCell(std::string_view field);

    /// The kind of a cell's final text: a whole number when it reads as a 32-bit one, else a
    /// decimal when it reads as a float, else the text itself.
    [[nodiscard]] static CSVValue CellOf(std::string text);
};

/// The cell's decimal text: a whole number or decimal as written by the game's number format
/// (12, 0.5, 1E+10), text as it is.
[[nodiscard]] std::string CellText(const CSVValue& cell);

/// "the whole number 12", "the decimal 0.5" or "the text \"abc\"", for messages.
[[nodiscard]] std::string DescribeCell(const CSVValue& cell);
