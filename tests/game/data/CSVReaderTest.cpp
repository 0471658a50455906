// The CSV reader: lines and fields, quotes, the three replacements, cell kinds, skipped lines,
// line numbers, and the field split agreeing with SPLIT_RE.
#include "game/data/CSVReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/RegexSplit.h"
#include "game/data/FixtureTables.h"

namespace {

using Cells = std::vector<std::pair<std::string, CSVValue>>;

Cells CellsOf(const CSVRow& row) {
    return Cells(row.cells.begin(), row.cells.end());
}

TEST(CSVReaderTest, HeaderOnlyOrEmptyTextGivesNoRows) {
    for (const char* text : {"", "a,b,c", "a,b,c\n", "a,b,c\r\n\r\n", "\n"}) {
        EXPECT_TRUE(CSVReader::Parse(text).empty()) << '"' << text << '"';
    }
}

TEST(CSVReaderTest, QuotedCommaStaysInOneFieldWithoutItsQuotes) {
    const CSVTable table = CSVReader::Parse("a,b,c\n5,\"one, two\",x\n");
    ASSERT_EQ(table.size(), 1u);
    const Cells expected = {{"a", 5}, {"b", std::string("one, two")}, {"c", std::string("x")}};
    EXPECT_EQ(CellsOf(table[0]), expected);
}

struct CellCase {
    const char* field;
    CSVValue expected;
};

TEST(CSVReaderTest, CellCleanUpAndKind) {
    const CellCase cases[] = {
        {"12", 12},
        {"\"7\"", 7},
        {"\"\"\"7\"\"\"", 7},  // every leading and trailing quote goes
        {"-12", -12},
        {" +3 ", 3},
        {"7.0", 7.0f},
        {"0.5", 0.5f},
        {"-1.25e2", -125.0f},
        {"\"1,000\"", 1000.0f},  // group separators make a decimal, not a whole number
        {"2147483647", 2147483647},
        {"2147483648", 2147483648.0f},  // too large for 32 bits
        {"", std::string()},
        {"\"\"", std::string()},
        {" ", std::string(" ")},
        {"x", std::string("x")},
        {"1e", std::string("1e")},
        {"0x10", std::string("0x10")},
        {"NaN", std::string("NaN")},
        {"one<br>two", std::string("one\ntwo")},
        {"yes<c> no", std::string("yes, no")},
        {"a\\nb", std::string("a\nb")},
        {"<b<br>r>", std::string("<b\nr>")},            // one pass per pattern, in order
        {"\\<br>n", std::string("\\\nn")},              // backslash-n first, then <br>
        {"say \"\"hi\"\"", std::string("say \"\"hi")},  // inner doubled quotes are kept
        {"<c>5", std::string(",5")},                    // a group comma needs a digit before it
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(CSVReader::ParseCell(c.field), c.expected) << c.field;
    }
}

TEST(CSVReaderTest, ReplacementsHappenBeforeTheKindIsDecided) {
    // "1<c>000" becomes "1,000", which reads as the decimal 1000.
    EXPECT_EQ(CSVReader::ParseCell("1<c>000"), CSVValue(1000.0f));
    // A line feed from <br> counts as surrounding white space of a whole number.
    EXPECT_EQ(CSVReader::ParseCell("5<br>"), CSVValue(5));
}

TEST(CSVReaderTest, LineEndsGiveTheSameRowsAndATrailingBreakAddsNone) {
    const CSVTable lf = CSVReader::Parse("k,v\n1,a\n2,b\n");
    ASSERT_EQ(lf.size(), 2u);
    for (const char* text :
         {"k,v\r\n1,a\r\n2,b\r\n", "k,v\r1,a\r2,b\r", "k,v\n1,a\n2,b", "k,v\n\r1,a\n\r2,b\n\r"}) {
        const CSVTable other = CSVReader::Parse(text);
        ASSERT_EQ(other.size(), lf.size());
        for (std::size_t i = 0; i < lf.size(); ++i) {
            EXPECT_EQ(CellsOf(other[i]), CellsOf(lf[i]));
            EXPECT_EQ(other[i].line, lf[i].line);
        }
    }
}

TEST(CSVReaderTest, RowsWithAnEmptyFirstFieldAreSkippedAndLinesCounted) {
    const CSVTable table = CSVReader::Parse("id,name\n1,a\n\n,filled\n2,b\n\"\",quoted\n");
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].line, 2);
    EXPECT_EQ(table[1].line, 5);
    EXPECT_EQ(*table[1].cells.find("id"), CSVValue(2));
    // A first field of two quotes is not empty before trimming: the row stays, its id is "".
    EXPECT_EQ(table[2].line, 6);
    EXPECT_EQ(*table[2].cells.find("id"), CSVValue(std::string()));
}

TEST(CSVReaderTest, ShortAndLongRowsAndRepeatedColumnNames) {
    const CSVTable table = CSVReader::Parse("a,b,a\n1,2\n1,2,3,4\n");
    ASSERT_EQ(table.size(), 2u);
    // Missing cells are absent; extra cells are dropped.
    EXPECT_EQ(CellsOf(table[0]), (Cells{{"a", 1}, {"b", 2}}));
    // The later "a" replaces the earlier one but keeps its place.
    EXPECT_EQ(CellsOf(table[1]), (Cells{{"a", 3}, {"b", 2}}));
}

TEST(CSVReaderTest, HeaderNamesAreKeptAsWritten) {
    const CSVTable table = CSVReader::Parse("\"q\", s\n1,2\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(CellsOf(table[0]), (Cells{{"\"q\"", 1}, {" s", 2}}));
}

TEST(CSVReaderTest, FieldSplitAgreesWithTheRegex) {
    const char* const fixed[] = {
        "a,b,c", "a,\"b,c\",d",         ",,",   "\"x,y\"", "a\"b,c", "\"\",\",\"", "",
        ",",     "\"a,\"\"b\"\",c\",d", "a,\"b"};
    for (const char* line : fixed) {
        EXPECT_EQ(CSVReader::SplitFields(line), engine::RegexSplit(line, CSVReader::SPLIT_RE))
            << line;
    }
    // Random short lines over the characters that matter.
    std::mt19937 random(12345);
    const char alphabet[] = {'a', ',', '"', ' '};
    for (int n = 0; n < 2000; ++n) {
        std::string line(random() % 16, 'a');
        for (char& c : line) {
            c = alphabet[random() % 4];
        }
        ASSERT_EQ(CSVReader::SplitFields(line), engine::RegexSplit(line, CSVReader::SPLIT_RE))
            << '"' << line << '"';
    }
}

TEST(CSVReaderTest, LineSplitAgreesWithTheRegex) {
    std::mt19937 random(54321);
    const char alphabet[] = {'a', '\r', '\n', ','};
    for (int n = 0; n < 2000; ++n) {
        std::string text(random() % 12, 'a');
        for (char& c : text) {
            c = alphabet[random() % 4];
        }
        ASSERT_EQ(CSVReader::SplitLines(text), engine::RegexSplit(text, CSVReader::LINE_SPLIT_RE))
            << testing::PrintToString(text);
    }
}

TEST(CSVReaderTest, VeryLongLinesSplitWithoutTrouble) {
    // Far longer than the regex's backtracking could take on a thread's stack.
    std::string line = "a," + std::string(200000, 'x') + ",\"q,q\"";
    const auto fields = CSVReader::SplitFields(line);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[2], "\"q,q\"");
}

TEST(CSVReaderTest, ReadLoadsTheTextResourceUnderCsv) {
    game::test::FixtureTables tables;
    tables.Override("Sub/Small", "n,v\r\n1,\"x, y\"\r\n");
    const auto table = CSVReader::Read("Sub/Small");
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ(*(*table)[0].cells.find("v"), CSVValue(std::string("x, y")));
}

TEST(CSVReaderTest, AMissingResourceFailsInsteadOfGivingAnEmptyTable) {
    game::test::FixtureTables tables;
    engine::ScopedLogCapture log;
    EXPECT_FALSE(CSVReader::Read("NoSuchTable").has_value());
    EXPECT_TRUE(log.Contains("CSV/NoSuchTable")) << log.Text();
}

TEST(CSVReaderTest, DescribeCellNamesTheKind) {
    EXPECT_EQ(DescribeCell(CSVValue(3)), "the whole number 3");
    EXPECT_EQ(DescribeCell(CSVValue(1.5f)), "the decimal 1.5");
    EXPECT_EQ(DescribeCell(CSVValue(std::string("abc"))), "the text \"abc\"");
    EXPECT_EQ(DescribeCell(CSVValue(std::string())), "an empty cell");
    // A long text is cut on a code point boundary ("가" is three bytes).
    std::string korean;
    for (int i = 0; i < 20; ++i) {
        korean += "\xEA\xB0\x80";
    }
    const std::string described = DescribeCell(CSVValue(korean));
    EXPECT_EQ(described, "the text \"" + korean.substr(0, 39) + "...\"");
}

}  // namespace
