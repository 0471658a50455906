// Fuzzes the CSV reader against a small reference reader written here in another way: lines cut
// with find_first_of, fields found by walking each line backwards with the parity of the quotes
// seen, cells cleaned in one pass. Any text gives rows without a crash; the one-pass line and
// field splits agree with the reference; the table holds the reference's rows, lines, columns and
// cells, each cell of the kind its text reads as. (CSVReaderTest compares the one-pass splits
// with LINE_SPLIT_RE and SPLIT_RE themselves; the regex is too slow to run on every input here.)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/CSVReader.h"
#include "game/data/NumberText.h"
#include "support/FuzzCheck.h"

// Left out of coverage tracing (fuzz/coverage-ignorelist.txt): libFuzzer is to explore the
// reader's branches, not these.
namespace csv_reference {

/// The lines of `text` (views into it): a break is CR LF or LF CR when those two stand together,
/// else a single CR or LF. Empty text is one empty line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t brk = text.find_first_of("\r\n", from);
        if (brk == std::string_view::npos) {
            lines.push_back(text.substr(from));
            return lines;
        }
        lines.push_back(text.substr(from, brk - from));
        const std::string_view two = text.substr(brk, 2);
        from = brk + (two == "\r\n" || two == "\n\r" ? 2 : 1);
    }
}

/// The fields of `line` (views into it), split at every comma with an even number of quotes
/// after it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::size_t> commas;  // from the last one to the first
    bool oddQuotesAfter = false;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"') {
            oddQuotesAfter = !oddQuotesAfter;
        } else if (line[i] == ',' && !oddQuotesAfter) {
            commas.push_back(i);
        }
    }
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (std::size_t k = commas.size(); k-- > 0;) {
        fields.push_back(line.substr(from, commas[k] - from));
        from = commas[k] + 1;
    }
    fields.push_back(line.substr(from));
    return fields;
}

/// A field's final text: quotes taken off both ends, then a backslash and n, and "<br>", read as
/// a line feed and "<c>" as a comma, in one pass (the reader makes three; no replacement can make
/// or break another's pattern, so the results agree).
std::string FinalText(std::string_view field) {
    while (!field.empty() && field.front() == '"') {
        field.remove_prefix(1);
    }
    while (!field.empty() && field.back() == '"') {
        field.remove_suffix(1);
    }
    static constexpr std::pair<std::string_view, char> kEscapes[] = {
        {"\\n", '\n'}, {"<br>", '\n'}, {"<c>", ','}};
    std::string text;
    text.reserve(field.size());
    std::size_t i = 0;
    while (i < field.size()) {
        bool escaped = false;
        for (const auto& [escape, meaning] : kEscapes) {
            if (field[i] == escape.front() && field.size() - i >= escape.size() &&
                std::equal(escape.begin(), escape.end(), field.begin() + i)) {
                text += meaning;
                i += escape.size();
                escaped = true;
                break;
            }
        }
        if (!escaped) {
            text += field[i++];
        }
    }
    return text;
}

struct Row {
    int line = 0;
    std::vector<std::pair<std::string_view, std::string>> cells;  // column, final text, in order
};

/// The rows under the header, from the fields of each line; a row whose first field is empty is
/// left out; a column named twice keeps its first place and the last value.
std::vector<Row> Table(const std::vector<std::vector<std::string_view>>& lines) {
    std::vector<Row> rows;
    if (lines.size() < 2) {
        return rows;
    }
    const std::vector<std::string_view>& header = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view>& fields = lines[i];
        if (fields.front().empty()) {
            continue;
        }
        Row row;
        row.line = static_cast<int>(i + 1);
        for (std::size_t j = 0; j < header.size() && j < fields.size(); ++j) {
            std::string cell = FinalText(fields[j]);
            bool named = false;
            for (auto& [column, value] : row.cells) {
                if (column == header[j]) {
                    value = cell;
                    named = true;
                }
            }
            if (!named) {
                row.cells.emplace_back(header[j], std::move(cell));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace csv_reference

namespace {

using fuzz::Check;

bool Same(const std::vector<std::string>& pieces, const std::vector<std::string_view>& expected) {
    return std::ranges::equal(pieces, expected);
}

/// The reader's cell for the reference's final text: a whole number exactly when the text reads
/// as one, else a decimal exactly when it reads as one, else that text.
void CheckCell(const CSVValue& cell, const std::string& text) {
    (void)DescribeCell(cell);
    std::int32_t whole = 0;
    float decimal = 0;
    if (TryParseInt32(text, whole)) {
        const auto* read = std::get_if<std::int32_t>(&cell);
        Check(read != nullptr && *read == whole);
    } else if (TryParseFloat(text, decimal)) {
        const auto* read = std::get_if<float>(&cell);
        Check(read != nullptr && *read == decimal);
    } else {
        const auto* read = std::get_if<std::string>(&cell);
        Check(read != nullptr && *read == text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string_view> lines = csv_reference::Lines(text);
    Check(Same(CSVReader::SplitLines(text), lines));
    std::vector<std::vector<std::string_view>> fields;
    fields.reserve(lines.size());
    for (const std::string_view line : lines) {
        fields.push_back(csv_reference::Fields(line));
        Check(Same(CSVReader::SplitFields(line), fields.back()));
    }

    const CSVTable table = CSVReader::Parse(text);
    const std::vector<csv_reference::Row> expected = csv_reference::Table(fields);
    Check(table.size() == expected.size());
    for (std::size_t r = 0; r < table.size(); ++r) {
        const CSVRow& row = table[r];
        Check(row.line == expected[r].line);
        Check(row.cells.size() == expected[r].cells.size());
        std::size_t c = 0;
        for (const auto& [column, cell] : row.cells) {
            const auto& [expectedColumn, expectedText] = expected[r].cells[c++];
            Check(column == expectedColumn);
            CheckCell(cell, expectedText);
        }
    }
    return 0;
}
