// Fuzzes the JSON record reader with records of every field kind (and the save records): any
// text either fills the record or leaves it exactly as it was, and a filled record writes a
// text that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/JsonRecord.h"
#include "game/player/BaseDataFields.h"
#include "game/player/InvenTankData.h"
#include "game/player/ShopData.h"

namespace {

// Nested record for Every, used there both as a single field and as a list element. Its defaults
// are not zero or empty, so a reader that cleared them on a refused text would change what ToJson
// writes.
struct Inner {
    int a = 1;
    std::string s = "x";
    static constexpr auto JsonFields() {
        return std::make_tuple(engine::JsonField("a", &Inner::a),
                               engine::JsonField("s", &Inner::s));
    }
};

// Several defaults are not zero or empty (f, d, text, list, inner), so a refused text that still
// reset one of them shows up in Check. A member takes part in the reading and writing only if
// JsonFields names it, so a new one has to be added in both places.
struct Every {
    bool b = false;
    std::int8_t i8 = 0;
    std::uint16_t u16 = 0;
    int i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0.5f;
    double d = 0.25;
    std::string text = "t";
    std::vector<int> list = {1, 2};
    std::vector<std::string> words;
    Inner inner;
    std::vector<Inner> inners;
    static constexpr auto JsonFields() {
        return std::make_tuple(
            engine::JsonField("b", &Every::b), engine::JsonField("i8", &Every::i8),
            engine::JsonField("u16", &Every::u16), engine::JsonField("i32", &Every::i32),
            engine::JsonField("u32", &Every::u32), engine::JsonField("i64", &Every::i64),
            engine::JsonField("u64", &Every::u64), engine::JsonField("f", &Every::f),
            engine::JsonField("d", &Every::d), engine::JsonField("text", &Every::text),
            engine::JsonField("list", &Every::list), engine::JsonField("words", &Every::words),
            engine::JsonField("inner", &Every::inner), engine::JsonField("inners", &Every::inners));
    }
};

// Records are compared through their ToJson text, so a record type needs no comparison operator,
// only a default constructor and JSON fields.
template <class Record>
void Check(std::string_view text) {
    Record record;
    // Taken before the read, because a text can have good fields ahead of the bad one; with those
    // already stored, the text after a refusal would differ from this one.
    const std::string before = engine::ToJson(record);
    if (!engine::FromJson(text, record, "fuzz")) {
        if (engine::ToJson(record) != before) {
            __builtin_trap();  // a refused text changed the record
        }
        return;
    }
    const std::string written = engine::ToJson(record);
    // Starts from the defaults rather than as a copy of record, so a value that is written but not
    // read back leaves its default here and the two texts differ.
    Record again;
    if (!engine::FromJson(written, again, "fuzz") || engine::ToJson(again) != written) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A function-local static is initialised once, so the silent sink is installed on the first
    // input only.
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each call builds records of its own, so one text is tried on all four types and a refusal by
    // one does not affect the next.
    Check<Every>(text);
    Check<BaseDataFields>(text);
    Check<InvenTankData>(text);
    Check<ShopData>(text);
    return 0;
}
