// The non-template parts of JsonRecord: paths in messages, float text, parsing and dumping.
#include "engine/text/JsonRecord.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::json_record {
namespace {

// Supplies the messages, float conversion and text handling behind JSON records. The Reader
// methods log why a value was refused and return false, naming the field through Path::Text, which
// follows the parent links up to the root. FloatForJson and WarnNonFinite deal with numbers on
// their way out, and Parse and Dump convert between text and Json without throwing on malformed
// text.
std::string_view KindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a float";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "another kind of value";
    }
}

// Recurses to the root before appending, so segments come out outermost first; the root itself
// adds nothing. Root, "items", index 2, "price" gives "items[2].price".
void AppendPath(const Path& path, std::string& text) {
    if (path.parent == nullptr) {
        return;
    }
    AppendPath(*path.parent, text);
    if (path.isIndex) {
        text += '[';
        text += std::to_string(path.index);
        text += ']';
        return;
    }
    if (!text.empty()) {
        text += '.';
    }
    text += path.name;
}

}  // namespace

std::string Path::Text() const {
    std::string text;
    AppendPath(*this, text);
    return text;
}

bool Reader::Reject(const Path& path, std::string_view expected, const Json& got) const {
    // The root's path text is empty, so it gets a message that names no field.
    if (path.parent == nullptr) {
        Log::Warning(std::string(source) + ": expected a JSON object but found " +
                     std::string(KindOf(got)) + "; nothing was changed");
        return false;
    }
    Log::Warning(std::string(source) + ": field \"" + path.Text() + "\" expects " +
                 std::string(expected) + " but has " + std::string(KindOf(got)) +
                 "; nothing was changed");
    return false;
}

// Quotes the value itself, where Reject names only its kind, because here the size is at fault.
bool Reader::RejectRange(const Path& path, std::string_view kind, const Json& got) const {
    Log::Warning(std::string(source) + ": field \"" + path.Text() + "\" value " + got.dump() +
                 " does not fit its " + std::string(kind) + " range; nothing was changed");
    return false;
}

// Goes through the shortest decimal text that reads back as the same float. Widening 0.1f directly
// would be written as 0.10000000149011612; this way it is 0.1.
double FloatForJson(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char text[32];
    // to_chars writes no terminating zero, so `written.ptr` is the only mark of where the text
    // ends. The shortest form of a float fits easily in 32 characters.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double wide = 0;
    std::from_chars(text, written.ptr, wide);
    return wide;
}

void WarnNonFinite(const Path& path) {
    Log::Warning("ToJson: field \"" + path.Text() +
                 "\" is not a finite number and is written as null");
}

// `json` is overwritten even on failure and then holds the library's discarded value, so use it
// only after a true result.
bool Parse(std::string_view text, Json& json, std::string_view source) {
    json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        Log::Warning(std::string(source) + ": not valid JSON; nothing was changed");
        return false;
    }
    return true;
}

std::string Dump(const Json& json) {
    // An indent of -1 puts everything on one line, and the `false` leaves non-ASCII characters
    // unescaped. Invalid UTF-8 is replaced by U+FFFD, where the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine::json_record
