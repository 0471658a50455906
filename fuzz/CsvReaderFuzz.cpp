// Fuzzes the CSV reader: any text gives rows without a crash, every cell's kind agrees with its
// text, the one-pass line split agrees with LINE_SPLIT_RE, and the one-pass field split agrees
// with SPLIT_RE on lines short enough for the regex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/RegexSplit.h"
#include "game/data/CSVReader.h"
#include "game/data/NumberText.h"
#include "support/FuzzCheck.h"

namespace {

// std::regex backtracks on the stack in proportion to the rest of the line.
constexpr std::size_t kRegexLineLimit = 256;

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const CSVTable table = CSVReader::Parse(text);
    int lastLine = 1;
    for (const CSVRow& row : table) {
        Check(row.line > lastLine);
        lastLine = row.line;
        for (const auto& [column, cell] : row.cells) {
            const std::string cellText = CellText(cell);
            (void)DescribeCell(cell);
            if (const auto* whole = std::get_if<std::int32_t>(&cell)) {
                std::int32_t again = 0;
                Check(TryParseInt32(cellText, again) && again == *whole);
            } else if (const auto* text32 = std::get_if<std::string>(&cell)) {
                std::int32_t asWhole = 0;
                float asDecimal = 0;
                Check(!TryParseInt32(*text32, asWhole) && !TryParseFloat(*text32, asDecimal));
            }
        }
    }

    const std::vector<std::string> lines = CSVReader::SplitLines(text);
    Check(lines == engine::RegexSplit(text, CSVReader::LINE_SPLIT_RE));
    for (const std::string& line : lines) {
        if (line.size() <= kRegexLineLimit) {
            Check(CSVReader::SplitFields(line) == engine::RegexSplit(line, CSVReader::SPLIT_RE));
        }
    }
    return 0;
}
