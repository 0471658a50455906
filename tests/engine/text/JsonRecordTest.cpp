// Records to and from JSON by field name: order, round trips, and refusals that change nothing.
#include "engine/text/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Checks that plain records turn into JSON text and back through the name and member pairs listed
// by their JsonFields(). Sample covers the scalar kinds, while Nested and Inner add records within
// records and vectors of several depths. The tests write with ToJson or hand over literal text,
// read it with FromJson into a record that often holds other values already, and compare whole
// records with ==. Where a refusal is expected, a ScopedLogCapture is created before the call, so
// that the test can demand exactly one log line and look for the source name or field path in it.
struct Sample {
    int version = 1;
    std::int64_t when = 0;
    std::string name;
    bool on = false;
    float f = 0;

    // The order of this tuple is the key order the exact-text test expects, while the brace
    // initialisers in the tests follow the order of the members, so keep the two in step.
    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField("version", &Sample::version),
                               JsonField("when", &Sample::when), JsonField("name", &Sample::name),
                               JsonField("on", &Sample::on), JsonField("f", &Sample::f));
    }
    // Compares all members, including one that has no entry in JsonFields(), so a forgotten entry
    // makes a round trip fail once that member holds a value other than the one it is read over.
    friend bool operator==(const Sample&, const Sample&) = default;
};

struct Inner {
    int count = 0;
    std::vector<std::string> tags;

    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField("count", &Inner::count), JsonField("tags", &Inner::tags));
    }
    friend bool operator==(const Inner&, const Inner&) = default;
};

// std::vector<bool> packs its elements and hands out proxies instead of bool&, so flags needs
// reading code that does not bind a reference to an element. The fields inners and grid make the
// conversion recurse through a vector into records and into further vectors.
struct Nested {
    double d = 0;
    Inner inner;
    std::vector<int> ints;
    std::vector<bool> flags;
    std::vector<Inner> inners;
    std::vector<std::vector<double>> grid;

    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField("d", &Nested::d), JsonField("inner", &Nested::inner),
                               JsonField("ints", &Nested::ints), JsonField("flags", &Nested::flags),
                               JsonField("inners", &Nested::inners),
                               JsonField("grid", &Nested::grid));
    }
    friend bool operator==(const Nested&, const Nested&) = default;
};

TEST(JsonRecordTest, WritesFieldsInDeclarationOrderCompactly) {
    EXPECT_EQ(ToJson(Sample{}), R"({"version":1,"when":0,"name":"","on":false,"f":0.0})");
    const Sample sample{3, -12, "Tank \"A\"", true, 0.1f};
    // Widened to double, 0.1f would print as 0.10000000149011612, so the expected 0.1 shows that a
    // float is written with the shortest digits that identify it as a float.
    EXPECT_EQ(ToJson(sample), R"({"version":3,"when":-12,"name":"Tank \"A\"","on":true,"f":0.1})");
}

TEST(JsonRecordTest, RoundTripsEveryKind) {
    // The int64 limits would lose their low digits if they passed through a double. The literal
    // -16777217.0f is already rounded to -16777216 when compiled, because a float holds 24
    // significant bits.
    const Sample samples[] = {
        {7, std::numeric_limits<std::int64_t>::max(), "가나다 😀\n\t\\", true, 1.0f / 3},
        {std::numeric_limits<int>::min(), std::numeric_limits<std::int64_t>::min(), "", false,
         std::numeric_limits<float>::max()},
        {0, 0, "x", true, std::numeric_limits<float>::denorm_min()},
        {0, 0, "y", false, -16777217.0f},
    };
    for (const Sample& sample : samples) {
        // The version, when, name and f given here occur in none of the rows, so a field that
        // FromJson skipped would fail the comparison.
        Sample read{99, 99, "old", false, 5};
        ASSERT_TRUE(FromJson(ToJson(sample), read)) << ToJson(sample);
        EXPECT_EQ(read, sample) << ToJson(sample);
    }

    Nested nested;
    // This sum is not the double nearest to 0.3 and needs all 17 digits, 0.30000000000000004, to
    // read back unchanged.
    nested.d = 0.1 + 0.2;
    nested.inner = {4, {"fast", "", "heavy"}};
    nested.ints = {1, -2, 3};
    nested.flags = {true, false, true};
    nested.inners = {{1, {}}, {2, {"b"}}};
    nested.grid = {{1.5, -2}, {}, {1e300}};
    const std::string text = ToJson(nested);
    // Position 0 makes this a prefix check. The rest of the text is covered by the round trip
    // below.
    EXPECT_EQ(text.find(R"({"d":0.30000000000000004,"inner":{"count":4,"tags":["fast","",)"), 0u)
        << text;
    Nested read;
    ASSERT_TRUE(FromJson(text, read)) << text;
    EXPECT_EQ(read, nested) << text;
}

TEST(JsonRecordTest, UnknownNamesAreIgnoredAndMissingFieldsKept) {
    Sample sample{1, 50, "keep", false, 2.5f};
    ScopedLogCapture log;
    // Names match by exact case, so "Name" counts as unknown and leaves name at "keep". An unknown
    // value may be of any shape, here an array with an object in it, and is passed over without a
    // log line.
    ASSERT_TRUE(FromJson(R"({"version":2,"extra":[1,{"x":2}],"on":true,"Name":"no"})", sample));
    EXPECT_EQ(sample, (Sample{2, 50, "keep", true, 2.5f}));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();

    ASSERT_TRUE(FromJson("{}", sample));
    EXPECT_EQ(sample, (Sample{2, 50, "keep", true, 2.5f}));
}

TEST(JsonRecordTest, NestedRecordsKeepMissingFieldsAndVectorsAreReplaced) {
    Nested nested;
    nested.inner = {1, {"a", "b"}};
    nested.ints = {1, 2, 3};
    // The inner record is merged, so tags survives when only count is given. A vector is replaced
    // as a whole: [5] leaves one element, not {5, 2, 3} or {1, 2, 3, 5}.
    ASSERT_TRUE(FromJson(R"({"inner":{"count":3},"ints":[5]})", nested));
    EXPECT_EQ(nested.inner, (Inner{3, {"a", "b"}}));
    EXPECT_EQ(nested.ints, std::vector<int>{5});
}

TEST(JsonRecordTest, NumbersAcceptedWithinTheirRanges) {
    Sample sample;
    // A float field also takes a number written without a decimal point.
    ASSERT_TRUE(FromJson(R"({"version":2147483647,"f":3})", sample));
    EXPECT_EQ(sample.version, 2147483647);
    EXPECT_EQ(sample.f, 3.0f);
    ASSERT_TRUE(FromJson(R"({"version":-2147483648,"when":9223372036854775807})", sample));
    EXPECT_EQ(sample.version, std::numeric_limits<int>::min());
    EXPECT_EQ(sample.when, std::numeric_limits<std::int64_t>::max());
    // The lowest int64 has a magnitude one above the highest, so a reader that parsed the digits
    // as int64 and negated them afterwards would overflow here.
    ASSERT_TRUE(FromJson(R"({"when":-9223372036854775808,"f":-1.5e-3})", sample));
    EXPECT_EQ(sample.when, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(sample.f, -1.5e-3f);
}

// The member logged is only a fragment that the log line must contain, which leaves the wording
// around it free to change.
struct Refusal {
    const char* text;
    const char* logged;
};

TEST(JsonRecordTest, WrongKindsAndOverflowsChangeNothing) {
    // The overflow rows lie just past the limits, such as 2147483648 for int32.
    // 9223372036854775808 still fits an unsigned 64-bit integer, so it parses and has to be
    // refused by a range check. In the last row version and name are valid and come before the bad
    // "on", so nothing may be stored until the whole object has been accepted.
    const Refusal cases[] = {
        {R"({"version":"1"})", "\"version\" expects an integer but has a string"},
        {R"({"version":1.5})", "\"version\" expects an integer but has a float"},
        {R"({"version":true})", "\"version\""},
        {R"({"version":null})", "\"version\""},
        {R"({"on":1})", "\"on\" expects true or false"},
        {R"({"name":5})", "\"name\" expects a string"},
        {R"({"f":"x"})", "\"f\" expects a number"},
        {R"({"f":null})", "\"f\""},
        {R"({"version":2147483648})", "int32"},
        {R"({"version":-2147483649})", "int32"},
        {R"({"when":9223372036854775808})", "int64"},
        {R"({"f":1e39})", "float"},
        {R"({"version":1,"name":"new","on":"yes"})", "\"on\""},
    };
    for (const Refusal& c : cases) {
        Sample sample{7, 8, "old", true, 9.5f};
        ScopedLogCapture log;
        EXPECT_FALSE(FromJson(c.text, sample, "save.json")) << c.text;
        EXPECT_EQ(sample, (Sample{7, 8, "old", true, 9.5f})) << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << c.text << ": " << log.Text();
        EXPECT_TRUE(log.Contains("save.json")) << log.Text();
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

TEST(JsonRecordTest, NestedRefusalsNameTheFieldPath) {
    // Paths join member names with dots and add zero-based indexes: in [[1],["x"]] the bad value
    // is the first element of the second row, hence grid[1][0].
    const Refusal cases[] = {
        {R"({"inner":{"count":"x"}})", "\"inner.count\""},
        {R"({"inner":[1]})", "\"inner\" expects an object"},
        {R"({"inners":[{"count":1},{"count":"bad"}]})", "\"inners[1].count\""},
        {R"({"ints":[1,2.5]})", "\"ints[1]\""},
        {R"({"ints":{"a":1}})", "\"ints\" expects an array"},
        {R"({"flags":[true,0]})", "\"flags[1]\""},
        {R"({"grid":[[1],["x"]]})", "\"grid[1][0]\""},
    };
    for (const Refusal& c : cases) {
        Nested nested;
        // A non-empty start shows that [1,2.5] leaves neither its valid first element nor an
        // emptied vector behind.
        nested.ints = {42};
        ScopedLogCapture log;
        EXPECT_FALSE(FromJson(c.text, nested)) << c.text;
        EXPECT_EQ(nested.ints, std::vector<int>{42}) << c.text;
        EXPECT_EQ(nested.inner, Inner{}) << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << c.text << ": " << log.Text();
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

TEST(JsonRecordTest, MalformedTextChangesNothing) {
    // Some of these are valid JSON but not objects, such as [1,2], 5 and null, and are refused
    // just like broken syntax. The last one holds the byte FF, which never occurs in UTF-8.
    const char* texts[] = {"",        "not json", R"({"version":)", R"({"version":1}})",  "[1,2]",
                           "\"str\"", "5",        "null",           "{\"name\":\"\xFF\"}"};
    for (const char* text : texts) {
        Sample sample{7, 8, "old", true, 9.5f};
        ScopedLogCapture log;
        EXPECT_FALSE(FromJson(text, sample, "prefs")) << text;
        EXPECT_EQ(sample, (Sample{7, 8, "old", true, 9.5f})) << text;
        ASSERT_EQ(log.Lines().size(), 1u) << text << ": " << log.Text();
        EXPECT_TRUE(log.Contains("prefs")) << log.Text();
    }
}

TEST(JsonRecordTest, UnwritableValuesAreLoggedNotThrown) {
    ScopedLogCapture log;
    Sample sample;
    sample.f = std::numeric_limits<float>::quiet_NaN();
    sample.name = "bad \xFF byte";
    // JSON has no NaN, so f becomes null with one log line, and FromJson would refuse that null
    // for a float. The bad byte becomes U+FFFD, the bytes EF BF BD, without a line of its own.
    EXPECT_EQ(ToJson(sample),
              "{\"version\":1,\"when\":0,\"name\":\"bad \xEF\xBF\xBD byte\","
              "\"on\":false,\"f\":null}");
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("\"f\"")) << log.Text();
}

TEST(JsonRecordTest, ValueFormsEmbedInLargerDocuments) {
    nlohmann::ordered_json document;
    document["sample"] = ToJsonValue(Sample{2, 3, "n", true, 0.5f});
    Sample read;
    ASSERT_TRUE(FromJsonValue(document["sample"], read));
    EXPECT_EQ(read, (Sample{2, 3, "n", true, 0.5f}));
}

}  // namespace
}  // namespace engine
