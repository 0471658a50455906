// Strict cell reads for the table loaders.
#include "game/data/TableRow.h"

#include "engine/text/RegexSplit.h"
#include "game/data/NumberText.h"

// Turns cells into typed fields: each read fetches its cell through Cell, checks it and either
// writes the field or records a problem and returns false. A problem clears the row's ok flag for
// good, so a loader can run all its reads and test Ok once at the end.
TableRow::TableRow(std::string_view table, const CSVRow& row, DataProblems& problems)
    : _table(table), _row(row), _problems(problems) {}

// Failed reads end here, which keeps Ok in step with the problem list; nothing sets the flag back.
void TableRow::Problem(std::string_view column, std::string message) {
    _ok = false;
    _problems.push_back({std::string(_table), _row.line, std::string(column), std::move(message)});
}

// Reports the missing column itself, so a caller that gets nullptr need not record it again.
const CSVValue* TableRow::Cell(std::string_view column) {
    const CSVValue* cell = _row.cells.find(std::string(column));
    if (cell == nullptr) {
        Problem(column,
                "the column is missing (the row has " + std::to_string(CellCount()) + " cells)");
    }
    return cell;
}

// The fixed false lets a read report and fail in one statement.
bool TableRow::Expect(std::string_view column, const CSVValue& cell, const char* kind) {
    Problem(column, std::string("expected ") + kind + ", found " + DescribeCell(cell));
    return false;
}

bool TableRow::Int(std::string_view column, std::int32_t& out) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return false;
    }
    // Kinds are not converted: a decimal cell such as 1.0 is refused although its value is whole.
    if (const auto* whole = std::get_if<std::int32_t>(cell)) {
        out = *whole;
        return true;
    }
    return Expect(column, *cell, "a whole number");
}

bool TableRow::Scaled(std::string_view column, float scale, float& out) {
    // Read into a local, so out keeps its old value when the cell is refused.
    std::int32_t whole = 0;
    if (!Int(column, whole)) {
        return false;
    }
    out = static_cast<float>(whole) * scale;
    return true;
}

bool TableRow::Float(std::string_view column, float& out) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return false;
    }
    if (const auto* decimal = std::get_if<float>(cell)) {
        out = *decimal;
        return true;
    }
    return Expect(column, *cell, "a decimal with a fraction (such as 1.0)");
}

bool TableRow::String(std::string_view column, std::string& out) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return false;
    }
    if (const auto* text = std::get_if<std::string>(cell)) {
        out = *text;
        return true;
    }
    return Expect(column, *cell, "a text");
}

bool TableRow::DecimalText(std::string_view column, std::int64_t& out) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return false;
    }
    // Parses the cell's text rather than testing its kind, so amounts beyond 2147483647 can be
    // read.
    if (TryParseInt64(CellText(*cell), out)) {
        return true;
    }
    return Expect(column, *cell, "a whole number");
}

bool TableRow::Flag(std::string_view column, bool& out) {
    std::int32_t whole = 0;
    if (!Int(column, whole)) {
        return false;
    }
    out = whole == 1;
    return true;
}

bool TableRow::Int16List(std::string_view column, std::vector<std::int16_t>& out) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return false;
    }
    // Gathered apart and moved over only when every part has parsed: "3;70000" reports part 2 and
    // leaves out as it was, without the 3.
    std::vector<std::int16_t> values;
    const std::vector<std::string> parts = engine::Split(CellText(*cell), ';');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::int16_t value = 0;
        if (!TryParseInt16(parts[i], value)) {
            Problem(column, "part " + std::to_string(i + 1) + " of the list \"" + CellText(*cell) +
                                "\" is not a whole number from -32768 to 32767");
            return false;
        }
        values.push_back(value);
    }
    out = std::move(values);
    return true;
}
