// Strict reads of one table row's cells into record fields: each read checks that the column is
// there and that the cell has the kind the field needs, and records a DataProblem otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/DataProblem.h"

class TableRow {
  public:
    /// Problems are appended to `problems`; `table` and `row` must outlive this reader.
    TableRow(std::string_view table, const CSVRow& row, DataProblems& problems);

    /// A whole-number cell.
    bool Int(std::string_view column, std::int32_t& out);
    /// A whole-number cell, cast to the enumeration (its value is not checked here).
    template <class E>
    requires std::is_enum_v<E>
    bool Enum(std::string_view column, E& out) {
        std::int32_t value = 0;
        if (!Int(column, value)) {
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }
    /// A whole-number cell times `scale`, in single precision (15 with 0.1 gives 1.5).
    bool Scaled(std::string_view column, float scale, float& out);
    /// A decimal cell (text with a fraction, e.g. 1.0); a whole-number cell is refused.
    bool Float(std::string_view column, float& out);
    /// A text cell; a cell that reads as a number is refused.
    bool String(std::string_view column, std::string& out);
    /// Any cell whose decimal text is a 64-bit whole number.
    bool DecimalText(std::string_view column, std::int64_t& out);
    /// A whole-number cell that is 1 for true; any other number is false.
    bool Flag(std::string_view column, bool& out);
    /// The cell's decimal text split at every ";", each part a 16-bit whole number; an empty
    /// cell or an empty part (as after a final ";") is refused.
    bool Int16List(std::string_view column, std::vector<std::int16_t>& out);

    /// The cell, or nullptr after recording that the column is missing.
    const CSVValue* Cell(std::string_view column);
    /// Records a problem about this row.
    void Problem(std::string_view column, std::string message);

    /// True while no read of this row has failed.
    [[nodiscard]] bool Ok() const { return _ok; }
    [[nodiscard]] int Line() const { return _row.line; }
    /// How many cells the row holds (one per distinct column name it reached).
    [[nodiscard]] std::size_t CellCount() const { return _row.cells.size(); }

  private:
    bool Expect(std::string_view column, const CSVValue& cell, const char* kind);

    std::string_view _table;
    const CSVRow& _row;
    DataProblems& _problems;
    bool _ok = true;
};
