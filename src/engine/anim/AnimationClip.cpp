// Parsing, caching and sampling of animation clips.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/ColorTarget.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Turns clip JSON into AnimationClip objects and writes their curves onto a transform tree.
// TryLoad gets the text from Resources, answers from a cache shared by the whole process while the
// text object is the same, and otherwise calls Parse, which builds each curve through ReadCurve,
// ParseProperty and ReadValue. ReadCurve and ReadValue return an error text and their callers put
// the position in front, so a fault names the source, curve and key. Sample and Evaluate do no
// checks of their own on what parsing established: at least one key per curve, times that never go
// down, and parts within the property's range.
struct PropertyName {
    std::string_view name;
    AnimatedProperty property;
    std::string_view parts;  // the part letters, in order
};

// A letter's place in `parts` is the part index that SetPart takes, so the order matters: 'y' is 1
// and 'a' is 3. "active" has no letters, so no "active.x" form is accepted.
constexpr PropertyName kProperties[] = {
    {"position", AnimatedProperty::Position, "xyz"}, {"scale", AnimatedProperty::Scale, "xyz"},
    {"rotation", AnimatedProperty::Rotation, "xyz"}, {"color", AnimatedProperty::Color, "rgba"},
    {"active", AnimatedProperty::Active, ""},
};

/// Reads "position", "position.y", "alpha" or "active" into the curve; false when unknown.
bool ParseProperty(std::string_view text, AnimationCurve& curve) {
    if (text == "alpha") {
        // With the alias replaced, "alpha" takes the single-part route below and gives firstPart
        // 3, partCount 1.
        text = "color.a";
    }
    const std::size_t dot = text.find('.');
    // Without a dot, `dot` is npos and substr keeps the whole text.
    const std::string_view base = text.substr(0, dot);
    for (const PropertyName& known : kProperties) {
        if (known.name != base) {
            continue;
        }
        curve.property = known.property;
        if (dot == std::string_view::npos) {
            curve.firstPart = 0;
            // The active flag has no part letters but still stores one value, hence the minimum of
            // 1.
            curve.partCount =
                static_cast<std::uint8_t>(std::max<std::size_t>(1, known.parts.size()));
            return true;
        }
        const std::string_view part = text.substr(dot + 1);
        // A part is exactly one letter: "position.y" gives index 1, while "position." and
        // "position.xy" are refused.
        const std::size_t index =
            part.size() == 1 ? known.parts.find(part[0]) : std::string_view::npos;
        if (index == std::string_view::npos) {
            return false;
        }
        curve.firstPart = static_cast<std::uint8_t>(index);
        curve.partCount = 1;
        return true;
    }
    return false;
}

// The kind is tested first because get<double> throws on a value such as a string.
bool IsFiniteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

/// Reads one key's value; an error text, empty when fine.
std::string ReadValue(const nlohmann::json& v, const AnimationCurve& curve, AnimationKey& key) {
    if (curve.property == AnimatedProperty::Active) {
        if (v.is_boolean()) {
            key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
            return {};
        }
        if (IsFiniteNumber(v)) {
            // Any number other than zero means on (-2 is stored as 1), so active keys hold exactly
            // 0 or 1.
            key.value[0] = v.get<float>() != 0.0f ? 1.0f : 0.0f;
            return {};
        }
        return "expected true, false or a number";
    }
    const std::string expected =
        curve.partCount == 1
            ? std::string("expected a number")
            : "expected an array of " + std::to_string(curve.partCount) + " numbers";
    // A single-part curve that has no bare number here goes on to the array form, so 5 and [5]
    // give the same key.
    if (curve.partCount == 1 && IsFiniteNumber(v)) {
        key.value[0] = v.get<float>();
        return {};
    }
    // The exact size also bounds the loop below: partCount is at most 4, the size of key.value.
    if (!v.is_array() || v.size() != curve.partCount) {
        return expected;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!IsFiniteNumber(v[i])) {
            return expected;
        }
        key.value[i] = v[i].get<float>();
    }
    return {};
}

/// Reads one curve; an error text, empty when fine.
std::string ReadCurve(const nlohmann::json& c, AnimationCurve& curve) {
    if (!c.is_object()) {
        return "expected an object";
    }
    // Refusing unknown fields makes a misspelt optional "path" an error; otherwise the curve would
    // quietly drive the animated object itself.
    for (const auto& [field, value] : c.items()) {
        if (field != "path" && field != "property" && field != "keys") {
            return "unknown field '" + field + "'";
        }
    }
    if (c.contains("path")) {
        if (!c["path"].is_string()) {
            return "'path' must be a text";
        }
        curve.path = c["path"].get<std::string>();
        // "." also means the animated object. It is stored as an empty path because that is what
        // Sample tests for.
        if (curve.path == ".") {
            curve.path.clear();
        }
    }
    if (!c.contains("property") || !c["property"].is_string()) {
        return "'property' must be a text";
    }
    const std::string property = c["property"].get<std::string>();
    // This must come before the keys are read: ReadValue needs the property and partCount to know
    // which form a value takes.
    if (!ParseProperty(property, curve)) {
        return "unknown property '" + property + "'";
    }
    // Parse and Evaluate call back() and front() on the keys without a test, so an empty array
    // must be stopped here.
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) {
        return "'keys' must be a non-empty array";
    }
    for (std::size_t k = 0; k < c["keys"].size(); ++k) {
        const nlohmann::json& item = c["keys"][k];
        const std::string where = "key " + std::to_string(k) + ": ";
        // Two fields in total with both names present leaves no room for an unknown one.
        if (!item.is_object() || item.size() != 2 || !item.contains("time") ||
            !item.contains("value")) {
            return where + "expected {\"time\": seconds, \"value\": ...}";
        }
        if (!IsFiniteNumber(item["time"]) || item["time"].get<double>() < 0) {
            return where + "'time' must be a number of seconds, not negative";
        }
        AnimationKey key;
        key.time = item["time"].get<float>();
        // The times are compared as the floats that Evaluate will search. Equal times are allowed
        // and make a jump: with keys (1, 0) and (1, 5), the value at time 1 is 5.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            return where + "times must not go down";
        }
        if (std::string error = ReadValue(item["value"], curve, key); !error.empty()) {
            return where + error;
        }
        curve.keys.push_back(key);
    }
    return {};
}

// Any index above 1 writes z, so the caller must keep the index within the property's parts.
void SetPart(Vec3& v, std::size_t i, float value) {
    (i == 0 ? v.x : i == 1 ? v.y : v.z) = value;
}

void SetPart(Color& c, std::size_t i, float value) {
    (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = value;
}

// Components already marked destroyed can still be in the list and are passed over. The pointer is
// borrowed from the object; nullptr makes Sample report the curve as missing.
ColorTarget* FindColorTarget(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) {
            continue;
        }
        if (auto* target = ComponentCast<ColorTarget>(component.get())) {
            return target;
        }
    }
    return nullptr;
}

/// Writes the curve's parts into a vector value read from the target.
template <class Get, class Set>
void ApplyVector(const AnimationCurve& curve, float time, Get get, Set set) {
    Vec3 v = get();
    for (std::size_t i = 0; i < curve.partCount; ++i) {
        // Evaluate counts parts from the curve's first one, SetPart from x. For "position.y"
        // evaluating to 10, i = 0 reads value[0] and writes y, so (1, 2, 3) becomes (1, 10, 3).
        SetPart(v, curve.firstPart + i, curve.Evaluate(time, i));
    }
    set(v);
}

// The weak pointer lets an entry recognise its text without keeping it in memory. The clip itself
// is held until a newer one for the same path replaces it.
struct CacheEntry {
    std::weak_ptr<const TextResource> source;
    std::shared_ptr<const AnimationClip> clip;
};

// The transparent std::less<> lets TryLoad search with a string_view without building a
// std::string.
std::map<std::string, CacheEntry, std::less<>>& Cache() {
    static std::map<std::string, CacheEntry, std::less<>> cache;
    return cache;
}

}  // namespace

// Finds the two keys around `time` by binary search and blends between them. With keys (0, 0) and
// (2, 10), time 0.5 gives s = 0.25 and the value 2.5, time -1 gives 0 and time 3 gives 10. The
// curve must have a key and `part` must be below partCount; neither is checked.
float AnimationCurve::Evaluate(float time, std::size_t part) const {
    // The first key later than `time`.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const AnimationKey& key) { return t < key.time; });
    if (next == keys.begin()) {
        return keys.front().value[part];
    }
    const AnimationKey& before = *(next - 1);
    // The end test has to come before `next` is read below, as there is no key behind it.
    if (next == keys.end() || property == AnimatedProperty::Active) {
        return before.value[part];
    }
    // The search leaves before.time <= time < next->time, so s starts at 0 on the earlier key and
    // rises towards 1.
    const float span = next->time - before.time;
    const float s = (time - before.time) / span;  // span > 0: equal times never reach here
    return before.value[part] + (next->value[part] - before.value[part]) * s;
}

AnimationClip::AnimationClip(std::string name, float length, AnimationWrap wrap,
                             std::vector<AnimationCurve> curves)
    : _name(std::move(name)), _length(length), _wrap(wrap), _curves(std::move(curves)) {}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string name, std::string_view text,
                                                          std::string_view source,
                                                          std::string& error) {
    const std::string where = std::string(source) + ": ";
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = where + "not a JSON object";
        return nullptr;
    }
    for (const auto& [field, value] : doc.items()) {
        if (field != "length" && field != "wrap" && field != "curves") {
            error = where + "unknown field '" + field + "'";
            return nullptr;
        }
    }
    AnimationWrap wrap = AnimationWrap::Once;
    if (doc.contains("wrap")) {
        const nlohmann::json& w = doc["wrap"];
        // A value that is not a text, such as 3, equals neither word and ends in the error branch.
        if (w == "once") {
            wrap = AnimationWrap::Once;
        } else if (w == "loop") {
            wrap = AnimationWrap::Loop;
        } else {
            error = where + "'wrap' must be \"once\" or \"loop\"";
            return nullptr;
        }
    }
    std::vector<AnimationCurve> curves;
    if (doc.contains("curves")) {
        if (!doc["curves"].is_array()) {
            error = where + "'curves' must be an array";
            return nullptr;
        }
        for (std::size_t n = 0; n < doc["curves"].size(); ++n) {
            AnimationCurve curve;
            if (std::string e = ReadCurve(doc["curves"][n], curve); !e.empty()) {
                error = where + "curve " + std::to_string(n) + ": " + e;
                return nullptr;
            }
            curves.push_back(std::move(curve));
        }
    }
    float length = 0;
    for (const AnimationCurve& curve : curves) {
        // Times never go down within a curve, so its last key is its latest. Curves ending at 1
        // and 1.5 give 1.5, and a clip without curves gives 0.
        length = std::max(length, curve.keys.back().time);
    }
    if (doc.contains("length")) {
        if (!IsFiniteNumber(doc["length"]) || doc["length"].get<double>() < 0) {
            error = where + "'length' must be a number of seconds, not negative";
            return nullptr;
        }
        // A given length wins even when keys lie beyond it: with length 1 and a last key at 2,
        // ClipTime never passes 1 and that key is not reached.
        length = doc["length"].get<float>();
    }
    return std::make_shared<const AnimationClip>(std::move(name), length, wrap, std::move(curves));
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view path) {
    std::string error;
    auto clip = TryLoad(path, error);
    if (clip == nullptr) {
        Log::Error(error);
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::TryLoad(std::string_view path,
                                                            std::string& error) {
    std::shared_ptr<const TextResource> text = Resources::Instance().LoadText(path);
    if (text == nullptr) {
        error = "animation clip '" + std::string(path) + "' not found";
        return nullptr;
    }
    auto& cache = Cache();
    auto found = cache.find(path);
    // The text objects are compared, not their characters, so a new TextResource for the path
    // causes a new parse. If the old text is gone, lock() gives null, which cannot equal `text`.
    if (found != cache.end() && found->second.source.lock() == text) {
        return found->second.clip;
    }
    const std::size_t slash = path.find_last_of('/');
    // "Animations/bgCross" becomes "bgCross"; a path without a slash is used whole.
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    auto clip = Parse(std::move(name), text->Text(), text->File().string(), error);
    // A failed parse leaves the cache untouched, so another call with the same text parses it
    // again and reports the fault again.
    if (clip == nullptr) {
        error = "animation clip '" + std::string(path) + "': " + error;
        return nullptr;
    }
    // Parse does not touch the cache, so the iterator found above still holds.
    if (found != cache.end()) {
        found->second = CacheEntry{text, clip};
    } else {
        cache.emplace(std::string(path), CacheEntry{text, clip});
    }
    return clip;
}

float AnimationClip::ClipTime(double elapsed) const {
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(elapsed > 0)) {
        return 0;
    }
    if (_wrap == AnimationWrap::Loop) {
        // With length 1.5, elapsed 4 gives 1, and exactly 3 gives 0, the first pose again. Length
        // 0 is kept away from fmod, which would return NaN.
        return _length > 0 ? static_cast<float>(std::fmod(elapsed, static_cast<double>(_length)))
                           : 0.0f;
    }
    return static_cast<float>(std::min(elapsed, static_cast<double>(_length)));
}

// Curves are applied in file order, so when two drive the same part the later one wins. Paths are
// looked up again on each call, so objects added or removed between calls are noticed.
void AnimationClip::Sample(Transform& root, float time, std::vector<bool>* missing) const {
    if (missing != nullptr) {
        missing->assign(_curves.size(), false);
    }
    for (std::size_t n = 0; n < _curves.size(); ++n) {
        const AnimationCurve& curve = _curves[n];
        Transform* target = curve.path.empty() ? &root : root.Find(curve.path);
        if (target == nullptr) {
            if (missing != nullptr) {
                (*missing)[n] = true;
            }
            continue;
        }
        switch (curve.property) {
            case AnimatedProperty::Position:
                ApplyVector(
                    curve, time, [&] { return target->LocalPosition(); },
                    [&](Vec3 v) { target->SetLocalPosition(v); });
                break;
            case AnimatedProperty::Scale:
                ApplyVector(
                    curve, time, [&] { return target->LocalScale(); },
                    [&](Vec3 v) { target->SetLocalScale(v); });
                break;
            case AnimatedProperty::Rotation:
                ApplyVector(
                    curve, time, [&] { return target->LocalEulerAngles(); },
                    [&](Vec3 v) { target->SetLocalEulerAngles(v); });
                break;
            case AnimatedProperty::Color: {
                ColorTarget* colored = FindColorTarget(target->GetObject());
                if (colored == nullptr) {
                    if (missing != nullptr) {
                        (*missing)[n] = true;
                    }
                    // This leaves only the switch; the loop goes on with the next curve.
                    break;
                }
                Color c = colored->GetColor();
                for (std::size_t i = 0; i < curve.partCount; ++i) {
                    SetPart(c, curve.firstPart + i, curve.Evaluate(time, i));
                }
                colored->SetColor(c);
                break;
            }
            case AnimatedProperty::Active: {
                const bool active = curve.Evaluate(time, 0) >= 0.5f;
                // Sample runs every frame while a clip plays, so the flag is set only when it
                // differs. The change can switch off the object whose player is sampling, and
                // AnimationPlayer::OnDisable then stops playback in the middle of this loop.
                if (target->GetObject().ActiveSelf() != active) {
                    target->GetObject().SetActive(active);
                }
                break;
            }
        }
    }
}

}  // namespace engine
