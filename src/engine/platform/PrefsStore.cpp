// The preferences store: values in memory, the JSON file format, damage recovery, the instance.
#include "engine/platform/PrefsStore.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/CurrentService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/text/Quoted.h"

namespace engine {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "preferences store 32-bit ints in an int");

constexpr int kFormat = 1;
constexpr const char* kIntKind = "int";
constexpr const char* kFloatKind = "float";
constexpr const char* kStringKind = "string";

PrefsStore*& InstalledStore() {
    static PrefsStore* store = nullptr;
    return store;
}

// nlohmann refuses to write strings that are not UTF-8, so such text is refused on the way in
// rather than making a later Save fail.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The shortest text that reads back as the same float (so the file says 0.1, not
// 0.10000000149011612), always with a '.' or exponent so the reader sees a float; -0 keeps
// its sign that way too. The reader parses to double and narrows, so the text is checked
// through that same path and the exact double is written if the short form would not hold.
std::string FloatText(float value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    double parsed = 0;
    const auto [parsedEnd, parseError] =
        std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (parseError == std::errc() && parsedEnd == text.data() + text.size() &&
        std::bit_cast<std::uint32_t>(static_cast<float>(parsed)) ==
            std::bit_cast<std::uint32_t>(value)) {
        return text;
    }
    return nlohmann::json(static_cast<double>(value)).dump();
}

std::string ValueText(const std::variant<std::int32_t, float, std::string>& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return std::string("{\"") + kIntKind + "\": " + std::to_string(*i) + "}";
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return std::string("{\"") + kFloatKind + "\": " + FloatText(*f) + "}";
    }
    return std::string("{\"") + kStringKind +
           "\": " + nlohmann::json(std::get<std::string>(value)).dump() + "}";
}

// The "values" object as the file holds it: one key per line in sorted order.
std::string ValuesText(const std::map<std::string, std::variant<std::int32_t, float, std::string>,
                                      std::less<>>& values) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        text += first ? "\n    " : ",\n    ";
        first = false;
        text += nlohmann::json(key).dump();
        text += ": ";
        text += ValueText(value);
    }
    text += first ? "}" : "\n  }";
    return text;
}

// The file's check: FNV-1a of the values' text as written, so a flipped digit in a star count
// is found like a flipped byte in a save file. Files written before the check have none and
// are read as they are.
std::string CheckOf(const std::string& valuesText) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : valuesText) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char text[17];
    for (int i = 15; i >= 0; --i) {
        text[i] = "0123456789abcdef"[hash & 0xF];
        hash >>= 4;
    }
    text[16] = '\0';
    return text;
}

enum class Outcome { Missing, Good, Damaged };

struct Reading {
    Outcome outcome = Outcome::Missing;
    std::map<std::string, std::variant<std::int32_t, float, std::string>, std::less<>> values;
    std::string reason;
};

Reading Damaged(std::string reason) {
    Reading reading;
    reading.outcome = Outcome::Damaged;
    reading.reason = std::move(reason);
    return reading;
}

std::string KeyText(const std::string& key) {
    return nlohmann::json(key).dump();
}

Reading Parse(const std::string& text) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Not only syntax: a number too large for a double ("1e400") is an out_of_range error.
        return Damaged(std::string("not JSON the store can read: ") + error.what());
    }
    if (!root.is_object()) {
        return Damaged("the top level is not an object");
    }
    const auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() ||
        format->get<std::int64_t>() != kFormat) {
        return Damaged("\"format\" is not " + std::to_string(kFormat));
    }
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        return Damaged("\"values\" is missing or not an object");
    }
    Reading reading;
    reading.outcome = Outcome::Good;
    for (const auto& [key, entry] : values->items()) {
        if (!entry.is_object() || entry.size() != 1) {
            return Damaged("value of " + KeyText(key) + " is not one {\"kind\": value} pair");
        }
        const std::string& kind = entry.begin().key();
        const nlohmann::json& value = entry.begin().value();
        if (kind == kIntKind) {
            if (!value.is_number_integer()) {
                return Damaged("value of " + KeyText(key) + " is not an integer");
            }
            const bool fits =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <=
                          std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                    : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) {
                return Damaged("value of " + KeyText(key) + " does not fit in 32 bits");
            }
            reading.values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else if (kind == kFloatKind) {
            if (!value.is_number()) {
                return Damaged("value of " + KeyText(key) + " is not a number");
            }
            double number = value.get<double>();
            // Text just above the largest float (its shortest form "3.4028235e+38" is one)
            // still rounds to it; from half a step above on it would round to infinity.
            constexpr double kFloatMax = std::numeric_limits<float>::max();
            constexpr double kRoundsToInfinity = 0x1.ffffffp127;
            if (!std::isfinite(number) || std::fabs(number) >= kRoundsToInfinity) {
                return Damaged("value of " + KeyText(key) + " is out of float range");
            }
            number = std::clamp(number, -kFloatMax, kFloatMax);
            reading.values.emplace(key, static_cast<float>(number));
        } else if (kind == kStringKind) {
            if (!value.is_string()) {
                return Damaged("value of " + KeyText(key) + " is not a string");
            }
            reading.values.emplace(key, value.get<std::string>());
        } else {
            return Damaged("value of " + KeyText(key) + " has unknown kind " + KeyText(kind));
        }
    }
    if (const auto check = root.find("check"); check != root.end()) {
        if (!check->is_string() ||
            check->get<std::string>() != CheckOf(ValuesText(reading.values))) {
            return Damaged("its \"check\" does not match its values");
        }
    }
    return reading;
}

Reading ReadPrefsFile(const std::filesystem::path& file) {
    std::optional<std::string> text = SafeFile::ReadText(file);
    if (!text) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
            return Reading{};
        }
        // An unreadable file is treated as damaged so that it is kept aside, not overwritten.
        return Damaged("it cannot be read");
    }
    return Parse(*text);
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::filesystem::path file) : _file(std::move(file)) {}

PrefsStore::~PrefsStore() {
    CancelPendingHook();
    if (_dirty && _autoSave) {
        (void)Save();
    }
    // A destroyed store must not stay installed: later Instance() calls would use freed memory.
    if (InstalledStore() == this) {
        Log::Error("PrefsStore: the installed store on " + Quoted(_file) +
                   " was destroyed while installed; uninstalling it");
        InstalledStore() = nullptr;
    }
}

PrefsStore::LoadStatus PrefsStore::Load() {
    _values.clear();
    _dirty = false;
    if (InMemory()) {
        return LoadStatus::Fresh;
    }
    Reading main = ReadPrefsFile(_file);
    if (main.outcome == Outcome::Good) {
        _values = std::move(main.values);
        return LoadStatus::Loaded;
    }
    const bool damaged = main.outcome == Outcome::Damaged;
    if (damaged) {
        Log::Error("PrefsStore: " + Quoted(_file) + " is damaged (" + main.reason +
                   "); it is kept aside");
        // If this fails the folder is most likely read-only, so Save cannot replace it either.
        (void)SafeFile::KeepAside(_file);
    }
    const std::filesystem::path backupFile = SafeFile::BackupOf(_file);
    Reading backup = ReadPrefsFile(backupFile);
    if (backup.outcome == Outcome::Good) {
        _values = std::move(backup.values);
        Log::Warning("PrefsStore: " + Quoted(_file) + (damaged ? " was damaged" : " is missing") +
                     "; loaded the previous copy " + Quoted(backupFile));
        return LoadStatus::RecoveredFromBackup;
    }
    if (backup.outcome == Outcome::Damaged) {
        Log::Error("PrefsStore: the previous copy " + Quoted(backupFile) + " is damaged (" +
                   backup.reason + "); it is kept aside and the store starts empty");
        (void)SafeFile::KeepAside(backupFile);
        return LoadStatus::DamagedStartedEmpty;
    }
    return damaged ? LoadStatus::DamagedStartedEmpty : LoadStatus::Fresh;
}

std::string PrefsStore::FileText() const {
    const std::string values = ValuesText(_values);
    return "{\n  \"format\": " + std::to_string(kFormat) + ",\n  \"check\": \"" + CheckOf(values) +
           "\",\n  \"values\": " + values + "\n}\n";
}

void PrefsStore::MarkSaved() {
    CancelPendingHook();
    _dirty = false;
}

bool PrefsStore::Save() {
    CancelPendingHook();
    if (InMemory()) {
        _dirty = false;
        return true;
    }
    if (!SafeFile::Write(_file, FileText())) {
        return false;
    }
    _dirty = false;
    return true;
}

void PrefsStore::SetAutoSave(bool enabled) {
    _autoSave = enabled;
    if (_autoSave && _dirty) {
        (void)Save();
    }
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return fallback;
    }
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : fallback;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Put(key, Value(std::in_place_index<0>, value));
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return fallback;
    }
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("PrefsStore: refused to store " + std::to_string(value) + " at key " +
                   KeyText(IsValidUtf8(key) ? std::string(key) : std::string("?")) +
                   ": the file holds finite floats only");
        return;
    }
    Put(key, Value(std::in_place_index<1>, value));
}

std::string PrefsStore::GetString(std::string_view key, std::string fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return fallback;
    }
    const auto* value = std::get_if<std::string>(&found->second);
    return value ? *value : fallback;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(value)) {
        Log::Error("PrefsStore: refused to store text at key " +
                   KeyText(IsValidUtf8(key) ? std::string(key) : std::string("?")) +
                   ": it is not valid UTF-8");
        return;
    }
    Put(key, Value(std::in_place_index<2>, std::string(value)));
}

bool PrefsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return;
    }
    _values.erase(found);
    Changed();
}

void PrefsStore::DeleteAll() {
    if (_values.empty()) {
        return;
    }
    _values.clear();
    Changed();
}

PrefsStore& PrefsStore::Instance() {
    // A fresh in-memory store, with a warning the first time in the run: the program installs
    // its store on the data folder, so only tests and tools meet this.
    const auto inMemory = [] {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning(
                "PrefsStore: no preferences store installed; using an in-memory store that is "
                "never saved");
        }
        return std::make_unique<PrefsStore>();
    };
    return CurrentService<PrefsStore>(InstalledStore(), inMemory, [&inMemory]() -> PrefsStore& {
        static const std::unique_ptr<PrefsStore> fallback = inMemory();
        return *fallback;
    });
}

void PrefsStore::SetInstance(PrefsStore* store) {
    InstalledStore() = store;
}

PrefsStore* PrefsStore::Installed() {
    return InstalledStore();
}

void PrefsStore::Put(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        Log::Error("PrefsStore: refused a key that is not valid UTF-8 (" +
                   std::to_string(key.size()) + " bytes)");
        return;
    }
    const auto found = _values.find(key);
    if (found == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
        Changed();
        return;
    }
    // Floats compare by bits so that storing -0 over 0 is a change and 0 over 0 is not.
    const bool same = found->second.index() == value.index() &&
                      (std::holds_alternative<float>(value)
                           ? std::bit_cast<std::uint32_t>(std::get<float>(found->second)) ==
                                 std::bit_cast<std::uint32_t>(std::get<float>(value))
                           : found->second == value);
    if (same) {
        return;
    }
    found->second = std::move(value);
    Changed();
}

void PrefsStore::Changed() {
    _dirty = true;
    if (!_autoSave) {
        return;
    }
    if (InMemory() || !Engine::HasCurrent()) {
        (void)Save();
        return;
    }
    if (_frameHook.Connected()) {
        return;  // already waiting for the end of this frame (of the engine that runs)
    }
    _frameHook = Engine::Current().Hooks(FramePhase::Draw).Connect([this] { SavePending(); });
}

void PrefsStore::SavePending() {
    CancelPendingHook();
    if (_dirty && _autoSave) {
        (void)Save();
    }
}

void PrefsStore::CancelPendingHook() {
    _frameHook.Disconnect();
}

}  // namespace engine
