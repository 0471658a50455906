// The CSV reader: line split, quote-aware field split, cell clean-up and cell kinds.
#include "game/data/CSVReader.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/StringFormat.h"
#include "game/data/NumberText.h"

// Read loads a text resource and Parse turns it into rows: it splits the lines, splits each into
// fields, and pairs these with the header's names through ParseCell, which cleans the text and
// settles its kind. CellText and DescribeCell go the other way, from cell to text. Lines are split
// before quotes are looked at, so a quoted field cannot contain a real line break and has to use
// one of the written forms.
const std::regex CSVReader::LINE_SPLIT_RE("\r\n|\n\r|\n|\r");
const std::regex CSVReader::SPLIT_RE(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");

namespace {

// The search resumes behind the inserted text, so replacements are not scanned again. `from` must
// not be empty, or the loop would never end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

std::optional<CSVTable> CSVReader::Read(std::string_view infileName) {
    const std::string path = engine::Format("CSV/{0}", infileName);
    const auto resource = engine::Resources::Instance().LoadText(path);
    if (resource == nullptr) {
        engine::Log::Error("CSVReader: no table \"" + path + "\"");
        return std::nullopt;
    }
    return Parse(resource->Text());
}

CSVTable CSVReader::Parse(std::string_view text) {
    CSVTable table;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 2) {
        return table;
    }
    const std::vector<std::string> header = SplitFields(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i]);
        // A blank line gives one empty field and is skipped here. The test precedes trimming, so a
        // first field of just two quotes keeps its row.
        if (fields.empty() || fields[0].empty()) {
            continue;
        }
        CSVRow row;
        row.line = static_cast<int>(i) + 1;
        // Surplus fields are dropped, and a short line leaves its last columns without a cell.
        for (std::size_t j = 0; j < header.size() && j < fields.size(); ++j) {
            row.cells.insert_or_assign(header[j], ParseCell(fields[j]));
        }
        table.push_back(std::move(row));
    }
    return table;
}

std::vector<std::string> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // A break of two characters: CR LF or LF CR.
        const char pair = c == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == pair) {
            ++i;
        }
        start = i + 1;
    }
    // Text that ends in a break gives a last, empty line.
    lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> CSVReader::SplitFields(std::string_view line) {
    // A comma splits when the quotes after it are even in number: count them all first, then
    // walk the line keeping the count of those still ahead.
    std::size_t quotesAhead = 0;
    for (const char c : line) {
        quotesAhead += c == '"' ? 1 : 0;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAhead;
        } else if (line[i] == ',' && quotesAhead % 2 == 0) {
            fields.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

CSVValue CSVReader::ParseCell(std::string_view field) {
    const std::size_t first = field.find_first_not_of(TRIM_CHARS);
    if (first == std::string_view::npos) {
        return CellOf(std::string());
    }
    const std::size_t last = field.find_last_not_of(TRIM_CHARS);
    std::string text(field.substr(first, last - first + 1));
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "<br>", "\n");
    ReplaceAll(text, "<c>", ",");
    return CellOf(std::move(text));
}

CSVValue CSVReader::CellOf(std::string text) {
    std::int32_t whole = 0;
    // Whole numbers are tried first, because text such as 12 would also read as a float.
    if (TryParseInt32(text, whole)) {
        return whole;
    }
    float decimal = 0;
    if (TryParseFloat(text, decimal)) {
        return decimal;
    }
    return text;
}

std::string CellText(const CSVValue& cell) {
    if (const auto* whole = std::get_if<std::int32_t>(&cell)) {
        return std::to_string(*whole);
    }
    if (const auto* decimal = std::get_if<float>(&cell)) {
        return FloatText(*decimal);
    }
    return std::get<std::string>(cell);
}

std::string DescribeCell(const CSVValue& cell) {
    if (std::holds_alternative<std::int32_t>(cell)) {
        return "the whole number " + CellText(cell);
    }
    if (std::holds_alternative<float>(cell)) {
        return "the decimal " + CellText(cell);
    }
    const auto& text = std::get<std::string>(cell);
    if (text.empty()) {
        return "an empty cell";
    }
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown) {
        return "the text \"" + text + "\"";
    }
    // Cut at a code point boundary so the message stays valid UTF-8.
    std::size_t cut = kShown;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte one starts at 39, the cut
    // moves back from 40 to 39.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "the text \"" + text.substr(0, cut) + "...\"";
}
