// Reading journey files: every step checked for its fields before anything runs.
#include "game/app/JourneyScript.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/resources/UntrustedFile.h"

namespace {

using Kind = JourneyStep::Kind;
using Json = nlohmann::json;

// Turns JSON text into a list of checked steps, all or nothing. Load reads the file under a size
// limit and hands the text to Parse, which checks the optional start clock and then passes the
// "steps" entries to ReadStep in order. ReadStep looks the "do" word up in kKinds and reads the
// fields that kind uses. The first problem ends the parse with a message, and the steps read so
// far are dropped. ParseTime serves both the start clock and the setClock steps.
struct KindName {
    std::string_view name;
    Kind kind;
};

// Keep the stated size equal to the number of rows. An extra row does not compile, but a missing
// one leaves an entry with an empty name, which an empty "do" word would match.
constexpr std::array<KindName, 14> kKinds = {{
    {"tap", Kind::Tap},
    {"press", Kind::Press},
    {"drag", Kind::Drag},
    {"release", Kind::Release},
    {"back", Kind::Back},
    {"wait", Kind::Wait},
    {"waitFor", Kind::WaitFor},
    {"setClock", Kind::SetClock},
    {"advanceClock", Kind::AdvanceClock},
    {"expectText", Kind::ExpectText},
    {"expectActive", Kind::ExpectActive},
    {"expectScene", Kind::ExpectScene},
    {"popup", Kind::Popup},
    {"autoplay", Kind::Autoplay},
}};

// Waiting for an object or a scene gives up after this many seconds unless the step says.
constexpr double kDefaultWaitForSeconds = 10;

// The whole of `text` must be used up: "05" gives 5, while "1x" stops at the x and fails. `out`
// may already be written when this returns false.
bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads one step; an empty string when it is good, else what is wrong with it.
std::string ReadStep(const Json& item, JourneyStep& step) {
    // The order of the tests matters: indexing a const Json by an absent key is undefined, and
    // get<std::string> throws on another type.
    if (!item.is_object() || !item.contains("do") || !item["do"].is_string()) {
        return "a step is an object with a \"do\" word";
    }
    // Stored before the lookup, so the message for an unknown word can quote it.
    step.what = item["do"].get<std::string>();
    const KindName* found = nullptr;
    for (const KindName& candidate : kKinds) {
        if (candidate.name == step.what) {
            found = &candidate;
        }
    }
    if (found == nullptr) {
        return "unknown step \"" + step.what + "\"";
    }
    step.kind = found->kind;

    // Writes `out` only on success, so a failed read leaves the step's field as it was.
    const auto text = [&](const char* key, std::string& out) -> bool {
        if (!item.contains(key) || !item[key].is_string()) {
            return false;
        }
        out = item[key].get<std::string>();
        return true;
    };
    // Takes whole and fractional numbers, 0 included. A refused value leaves `out` alone.
    const auto number = [&](const char* key, double& out) -> bool {
        if (!item.contains(key) || !item[key].is_number() || item[key].get<double>() < 0) {
            return false;
        }
        out = item[key].get<double>();
        return true;
    };

    // The path that these five kinds require is read here, once; the second switch reads what
    // differs. WaitFor is not in this group because a scene will do in place of its path.
    switch (step.kind) {
        case Kind::Tap:
        case Kind::Press:
        case Kind::Drag:
        case Kind::ExpectText:
        case Kind::ExpectActive:
            if (!text("path", step.path)) {
                return "needs \"path\" (the object, \"Root/Child/Leaf\")";
            }
            break;
        default:
            break;
    }
    switch (step.kind) {
        case Kind::Drag:
            if (item.contains("steps")) {
                // A number written as 2.0 is a floating value to the JSON library and is refused.
                // Without "steps" the default of 6 stays.
                if (!item["steps"].is_number_integer() || item["steps"].get<int>() < 1) {
                    return "\"steps\" is a whole number of 1 or more";
                }
                step.steps = item["steps"].get<int>();
            }
            break;
        case Kind::Wait:
        case Kind::AdvanceClock:
            if (!number("seconds", step.seconds)) {
                return "needs \"seconds\" (0 or more)";
            }
            break;
        case Kind::WaitFor:
            // The scene is read only when no usable path was found, so a step that gives both
            // keeps just the path.
            if (!text("path", step.path) && !text("scene", step.scene)) {
                return "needs \"path\" or \"scene\"";
            }
            // The default goes in first and a given value replaces it: no "seconds" means 10, 2.5
            // means 2.5, and -1 is an error rather than a return to 10.
            step.seconds = kDefaultWaitForSeconds;
            if (item.contains("seconds") && !number("seconds", step.seconds)) {
                return "\"seconds\" is 0 or more";
            }
            break;
        case Kind::SetClock: {
            std::string when;
            // A missing "clock", one that is not a string and a malformed time all end as nullopt,
            // and so share one message.
            const auto ticks = text("clock", when) ? JourneyScript::ParseTime(when) : std::nullopt;
            if (!ticks) {
                return "needs \"clock\" as \"YYYY-MM-DD HH:MM[:SS]\"";
            }
            step.clock = *ticks;
            break;
        }
        case Kind::ExpectText:
            if (!text("text", step.text)) {
                return "needs \"text\"";
            }
            break;
        case Kind::ExpectActive:
            if (item.contains("active")) {
                if (!item["active"].is_boolean()) {
                    return "\"active\" is true or false";
                }
                step.active = item["active"].get<bool>();
            }
            break;
        case Kind::ExpectScene:
            if (!text("scene", step.scene)) {
                return "needs \"scene\"";
            }
            break;
        case Kind::Popup:
            if (!text("popup", step.popup)) {
                return "needs \"popup\" (a popup kind such as \"Shop\")";
            }
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

std::optional<JourneyScript> JourneyScript::Load(const std::string& file, std::string& error) {
    // A journey is a few kilobytes; the limit keeps "--script /dev/zero" or a FIFO from
    // hanging the program.
    constexpr std::size_t kJourneyLimit = 4u * 1024u * 1024u;
    std::string why;
    const std::optional<std::string> text =
        engine::UntrustedFile::ReadText(file, why, kJourneyLimit);
    if (!text) {
        error = "journey '" + file + "': cannot be read: " + why;
        return std::nullopt;
    }
    return Parse(*text, file, error);
}

std::optional<JourneyScript> JourneyScript::Parse(std::string_view text, const std::string& name,
                                                  std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value. A top-level array
    // parses but is refused by the second test.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "journey '" + name + "': not a JSON object";
        return std::nullopt;
    }
    JourneyScript script;
    if (root.contains("clock")) {
        const auto ticks =
            root["clock"].is_string() ? ParseTime(root["clock"].get<std::string>()) : std::nullopt;
        if (!ticks) {
            error = "journey '" + name + "': \"clock\" is \"YYYY-MM-DD HH:MM[:SS]\"";
            return std::nullopt;
        }
        script.clock = ticks;
    }
    // An empty list passes and gives a script with no steps.
    if (!root.contains("steps") || !root["steps"].is_array()) {
        error = "journey '" + name + "': needs a \"steps\" list";
        return std::nullopt;
    }
    const Json& steps = root["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A fresh step each time round, so the defaults hold and no field carries over from the
        // step before.
        JourneyStep step;
        const std::string problem = ReadStep(steps[i], step);
        if (!problem.empty()) {
            // Counted from 1 for the reader: a fault in steps[0] is reported as step 1.
            error = "journey '" + name + "' step " + std::to_string(i + 1) + ": " + problem;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<engine::Ticks> JourneyScript::ParseTime(std::string_view text) {
    // YYYY-MM-DD HH:MM, optionally :SS
    if (text.size() != 16 && text.size() != 19) {
        return std::nullopt;
    }
    // The length test above makes these indexes valid; text[16] is read only in the 19-character
    // form.
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        (text.size() == 19 && text[16] != ':')) {
        return std::nullopt;
    }
    engine::DateParts parts;
    if (!ParseInt(text.substr(0, 4), parts.year) || !ParseInt(text.substr(5, 2), parts.month) ||
        !ParseInt(text.substr(8, 2), parts.day) || !ParseInt(text.substr(11, 2), parts.hour) ||
        !ParseInt(text.substr(14, 2), parts.minute) ||
        (text.size() == 19 && !ParseInt(text.substr(17, 2), parts.second))) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth is asked, so "2024-13-01 10:00" is refused without
    // month 13 reaching it.
    if (parts.year < 1 || parts.month < 1 || parts.month > 12 || parts.day < 1 ||
        parts.day > engine::Clock::DaysInMonth(parts.year, parts.month) || parts.hour > 23 ||
        parts.minute > 59 || parts.second > 59) {
        return std::nullopt;
    }
    return engine::Clock::FromParts(parts);
}
