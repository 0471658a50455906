// An animation clip: keyframe curves on the local position, scale and rotation, the colour and
// the active flag of an object and its descendants, read from a JSON resource.
//
// File format ("Animations/bgCross.json"):
//
//     { "length": 1.5,                 // seconds; optional, default the last key's time
//       "wrap": "once",                // "once" (hold the end and stop) or "loop"
//       "curves": [
//         { "path": "",                // "" is the animated object, "Image/Glow" a descendant
//           "property": "position",    // position, scale, rotation (Euler degrees), color,
//                                      // alpha, active; or one part: position.y, color.a, ...
//           "keys": [ { "time": 0, "value": [0, 0, 0] },
//                     { "time": 1.5, "value": [0, 1920, 0] } ] } ] }
//
// Values interpolate linearly between keys and hold the first and last key's value outside
// them; the active flag steps (it takes the value of the last key at or before the time). A
// key value has as many numbers as the property has parts (one number may stand alone; the
// active flag also takes true/false). Colour and alpha drive the first component of the target
// that implements ColorTarget; the parts not animated keep their values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

enum class AnimationWrap { Once, Loop };

enum class AnimatedProperty : std::uint8_t { Position, Scale, Rotation, Color, Active };

struct AnimationKey {
    float time = 0;                // seconds from the clip's start
    std::array<float, 4> value{};  // the animated parts, from the curve's first part on
};

struct AnimationCurve {
    std::string path;  // relative to the animated object; empty for itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::uint8_t firstPart = 0;  // x/r = 0, y/g = 1, z/b = 2, a = 3
    std::uint8_t partCount = 1;
    std::vector<AnimationKey> keys;  // at least one, times ascending

    /// The value of part `part` (0-based from firstPart) at `time`.
    [[nodiscard]] float Evaluate(float time, std::size_t part) const;
};

class AnimationClip {
  public:
    /// A clip from its parts; `curves` must each hold at least one key in time order.
    AnimationClip(std::string name, float length, AnimationWrap wrap,
                  std::vector<AnimationCurve> curves);
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    /// Parses the file text; nullptr with `error` set (naming `source` and the curve or key)
    /// when it is not a valid clip. The clip's name is `name`.
    [[nodiscard]] static std::shared_ptr<const AnimationClip> Parse(std::string name,
                                                                    std::string_view text,
                                                                    std::string_view source,
                                                                    std::string& error);
    /// The clip at a resource path ("Animations/bgCross"), loaded through Resources and cached:
    /// the same path gives the same clip while the loader keeps the same text. nullptr (logged)
    /// when the file is missing or not a valid clip.
    [[nodiscard]] static std::shared_ptr<const AnimationClip> Load(std::string_view path);
    /// As Load, but a fault goes into `error` instead of the log (the loader still logs a
    /// missing file; ask Resources::Exists first to avoid that).
    [[nodiscard]] static std::shared_ptr<const AnimationClip> TryLoad(std::string_view path,
                                                                      std::string& error);

    /// The last part of the resource path ("bgCross"); animation players find clips by it.
    [[nodiscard]] const std::string& Name() const { return _name; }
    /// Seconds.
    [[nodiscard]] float Length() const { return _length; }
    [[nodiscard]] AnimationWrap Wrap() const { return _wrap; }
    [[nodiscard]] const std::vector<AnimationCurve>& Curves() const { return _curves; }

    /// The clip time that playing time `elapsed` (seconds since the start) shows: clamped to
    /// the length for Once, wrapped into [0, length) for Loop (0 for a clip of length 0).
    [[nodiscard]] float ClipTime(double elapsed) const;
    /// Sets the curves' values at clip time `time` on `root` and its descendants. A curve whose
    /// path finds no object, or whose target has no ColorTarget, is skipped; `missing`, when
    /// given, has one flag per curve and is set for each skipped curve.
    void Sample(Transform& root, float time, std::vector<bool>* missing = nullptr) const;

  private:
    std::string _name;
    float _length;
    AnimationWrap _wrap;
    std::vector<AnimationCurve> _curves;
};

}  // namespace engine
