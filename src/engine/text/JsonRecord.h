// Plain records to and from compact JSON by field name, for save data and settings. A record
// lists its fields once:
//     static constexpr auto JsonFields() {
//         return std::make_tuple(JsonField("version", &Sample::version), ...); }
// Fields are written in that order. Supported field kinds: bool, integers, float, double,
// std::string, std::vector of supported kinds, and nested records with their own JsonFields.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// One field of a record: its JSON name and the member it maps to.
template <class Record, class Member>
struct JsonFieldRef {
    std::string_view name;
    Member Record::*member;
};

/// Names a field for a record's JsonFields(); the name must outlive the record type (a literal).
template <class Record, class Member>
constexpr JsonFieldRef<Record, Member> JsonField(std::string_view name, Member Record::*member) {
    return {name, member};
}

/// A type that lists its fields through a static JsonFields().
template <class T>
concept JsonRecordType = requires {
    T::JsonFields();
};

namespace json_record {

using Json = nlohmann::ordered_json;

// Where a value sits inside the document ("items[2].name"), built on the stack while reading
// and written out only when something is wrong.
struct Path {
    const Path* parent = nullptr;
    std::string_view name;
    std::size_t index = 0;
    bool isIndex = false;

    [[nodiscard]] std::string Text() const;
};

// Reading state: where the text came from, for the one line logged when a value is refused.
struct Reader {
    std::string_view source;

    bool Reject(const Path& path, std::string_view expected, const Json& got) const;
    bool RejectRange(const Path& path, std::string_view kind, const Json& got) const;
};

template <class T>
constexpr std::string_view IntegerName() {
    if constexpr (std::is_signed_v<T>) {
        return sizeof(T) == 1   ? "int8"
               : sizeof(T) == 2 ? "int16"
               : sizeof(T) == 4 ? "int32"
                                : "int64";
    } else {
        return sizeof(T) == 1   ? "uint8"
               : sizeof(T) == 2 ? "uint16"
               : sizeof(T) == 4 ? "uint32"
                                : "uint64";
    }
}

/// The double whose shortest text is the float's shortest text, so 0.1f is written "0.1" and
/// reads back as exactly 0.1f.
[[nodiscard]] double FloatForJson(float value);
void WarnNonFinite(const Path& path);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
Json Write(const T& value, const Path& path);

template <class T>
Json WriteRecord(const T& record, const Path& path) {
    Json object = Json::object();
    constexpr auto fields = T::JsonFields();
    std::apply(
        [&](const auto&... field) {
            ((object[std::string(field.name)] =
                  Write(record.*(field.member), Path{&path, field.name})),
             ...);
        },
        fields);
    return object;
}

template <class T>
Json Write(const T& value, const Path& path) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!std::isfinite(value)) {
            WarnNonFinite(path);
        }
        return Json(FloatForJson(value));
    } else if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(value)) {
            WarnNonFinite(path);
        }
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        std::size_t index = 0;
        for (const auto& element : value) {
            array.push_back(Write(static_cast<const typename T::value_type&>(element),
                                  Path{&path, {}, index++, true}));
        }
        return array;
    } else if constexpr (JsonRecordType<T>) {
        return WriteRecord(value, path);
    } else {
        static_assert(kUnsupported<T>, "JsonRecord: unsupported field type");
    }
}

template <class T>
bool Read(const Json& json, T& value, const Path& path, const Reader& reader);

template <class T>
bool ReadRecord(const Json& json, T& record, const Path& path, const Reader& reader) {
    if (!json.is_object()) {
        return reader.Reject(path, "an object", json);
    }
    bool ok = true;
    constexpr auto fields = T::JsonFields();
    std::apply(
        [&](const auto&... field) {
            ((ok = ok &&
                   [&] {
                       const auto found = json.find(field.name);
                       return found == json.end() ||
                              Read(*found, record.*(field.member), Path{&path, field.name}, reader);
                   }()),
             ...);
        },
        fields);
    return ok;
}

template <class T>
bool Read(const Json& json, T& value, const Path& path, const Reader& reader) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return reader.Reject(path, "true or false", json);
        }
        value = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer()) {
            return reader.Reject(path, "an integer", json);
        }
        if (json.is_number_unsigned()) {
            const auto number = json.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return reader.RejectRange(path, IntegerName<T>(), json);
            }
            value = static_cast<T>(number);
            return true;
        }
        const auto number = json.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (number < 0 || static_cast<std::uint64_t>(number) > std::numeric_limits<T>::max()) {
                return reader.RejectRange(path, IntegerName<T>(), json);
            }
        } else {
            if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
                return reader.RejectRange(path, IntegerName<T>(), json);
            }
        }
        value = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (!json.is_number()) {
            return reader.Reject(path, "a number", json);
        }
        const auto number = json.get<double>();
        // Doubles from FLT_MAX up to half a float step above it still round to FLT_MAX.
        if (std::is_same_v<T, float> && std::fabs(number) >= 0x1.ffffffp127) {
            return reader.RejectRange(path, "float", json);
        }
        value = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return reader.Reject(path, "a string", json);
        }
        value = json.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            return reader.Reject(path, "an array", json);
        }
        T elements;
        elements.reserve(json.size());
        std::size_t index = 0;
        for (const Json& item : json) {
            typename T::value_type element{};
            if (!Read(item, element, Path{&path, {}, index++, true}, reader)) {
                return false;
            }
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
        return true;
    } else if constexpr (JsonRecordType<T>) {
        return ReadRecord(json, value, path, reader);
    } else {
        static_assert(kUnsupported<T>, "JsonRecord: unsupported field type");
    }
}

/// Parses `text` as JSON without exceptions; false (with a log line naming `source`) when it is
/// not valid JSON.
bool Parse(std::string_view text, Json& json, std::string_view source);
/// Compact text; strings that are not valid UTF-8 are written with U+FFFD in place.
[[nodiscard]] std::string Dump(const Json& json);

}  // namespace json_record

/// The record as a JSON object value, fields in declaration order.
template <JsonRecordType T>
[[nodiscard]] nlohmann::ordered_json ToJsonValue(const T& record) {
    return json_record::WriteRecord(record, json_record::Path{});
}

/// The record as compact JSON text, e.g. {"version":1,"when":0,"name":"","on":false,"f":0.0}.
/// Non-finite floats have no JSON form; they are written as null and logged.
template <JsonRecordType T>
[[nodiscard]] std::string ToJson(const T& record) {
    return json_record::Dump(ToJsonValue(record));
}

/// Overwrites every field named in `json` (an object); names that are not fields are ignored,
/// fields not named keep their values. Returns false, logs one line naming `source` and the
/// field, and leaves `record` unchanged when a named field has the wrong kind of value (integer
/// fields take only integers in their range; float fields take any number in range).
template <JsonRecordType T>
bool FromJsonValue(const nlohmann::ordered_json& json, T& record,
                   std::string_view source = "JSON") {
    T updated = record;
    if (!json_record::ReadRecord(json, updated, json_record::Path{}, json_record::Reader{source})) {
        return false;
    }
    record = std::move(updated);
    return true;
}

/// FromJsonValue over text; text that is not valid JSON also logs and returns false.
template <JsonRecordType T>
bool FromJson(std::string_view text, T& record, std::string_view source = "JSON") {
    nlohmann::ordered_json json;
    if (!json_record::Parse(text, json, source)) {
        return false;
    }
    return FromJsonValue(json, record, source);
}

}  // namespace engine
