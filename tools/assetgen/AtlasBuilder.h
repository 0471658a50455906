// Collects named sprites and writes them as one atlas: "Atlases/<Name>.png" and the sprite
// list "Atlases/<Name>.json" ({"image", "sprites": [{name, x, y, w, h, pivotX, pivotY}]}, and
// "opaqueTop" when the picture's top rows are clear, "outline" when its clear corners are worth
// leaving undrawn, "faintInterior" when its middle is faint enough to leave undrawn when the
// sprite is drawn nearly invisible).
#pragma once

#include <string>
#include <vector>

#include "Image.h"
#include "OutputFolder.h"

namespace assetgen {

/// A convex polygon (anticlockwise, in the picture's unit square) inside which every texel the
/// bilinear filter can reach has an alpha of at most `alpha` (a whole 8-bit level over 255,
/// rounded up). An empty polygon when there is none worth drawing round.
struct FaintArea {
    std::vector<Vec2> polygon;
    double alpha = 1;
};

/// Where one sprite lands in the atlas picture (pixels, top-left origin).
struct Placement {
    int x = 0;
    int y = 0;
};

class AtlasBuilder {
  public:
    explicit AtlasBuilder(std::string name);

    /// Adds a sprite; the pivot is 0..1 from the bottom-left. False (logged) for an empty picture
    /// or a name already added.
    bool Add(const std::string& spriteName, Image image, Vec2 pivot = {0.5f, 0.5f});
    [[nodiscard]] bool Has(const std::string& spriteName) const;
    [[nodiscard]] const std::string& Name() const { return _name; }

    /// Packs the sprites and writes the picture and its list. False when it cannot.
    bool Write(OutputFolder& out) const;

    /// Packs rectangles of the given sizes in rows, tallest first, with `gap` pixels around each,
    /// into a power-of-two picture no wider than `maxSide`. Fills `placements` (one per size, in
    /// input order) and the picture size; false when they do not fit in maxSide x maxSide.
    /// The convex outline (at most eight points, anticlockwise, in the picture's unit square with
    /// (0, 0) at its bottom-left) outside which drawing the picture with bilinear filtering
    /// changes no pixel: every texel with any alpha, grown by the filter's one-texel reach.
    /// Empty when it would save less than a tenth of the rectangle, or the picture is clear.
    [[nodiscard]] static std::vector<Vec2> Outline(const Image& image);

    /// The faint middle of a picture such as a range circle: a regular 16-gon round the centre of
    /// its visible texels, inside `outline` (the picture's square when empty), with no texel
    /// above alpha A in the filter's reach: A the lowest level up to a quarter alpha whose
    /// polygon keeps nine tenths of the largest one's area. None when it would cover less than
    /// a fifth of the picture.
    [[nodiscard]] static FaintArea FaintInterior(const Image& image,
                                                 const std::vector<Vec2>& outline);

    static bool Pack(const std::vector<std::pair<int, int>>& sizes, int gap, int maxSide,
                     std::vector<Placement>& placements, int& width, int& height);

  private:
    struct Entry {
        std::string name;
        Image image;
        Vec2 pivot;
    };
    std::string _name;
    std::vector<Entry> _entries;
};

}  // namespace assetgen
