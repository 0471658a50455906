// A uniform grid of axis-aligned bounds: which entries may touch a box, without visiting the far
// ones.
//
// Design. Build() sets the grid's geometry from a list of bounds and places every entry: the
// cells cover the union of the bounds, the cell size follows the entries' average extent (a
// typical entry lies in one to four cells) and each axis has at most kMaxCellsPerAxis cells.
// An entry that would cover more than kMaxCellsPerEntry cells (a range circle much larger than
// the rest) is kept in a short list that every query visits instead. The grid is then kept
// across steps: Update() moves one entry, touching the cells only when the cells it covers
// change (an entry moving inside its cells costs a copy of its bounds). Entries outside the
// covered area fall in the edge cells, which stays correct but slows the search; NeedsRebuild()
// says when so many have left, or their number has changed so much, that a new geometry pays.
// A query lists each entry whose bounds touch the box (within a slop) once, in ascending entry
// order, so callers keep a deterministic order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SpatialGrid {
  public:
    struct Bounds {
        Vec2 min;
        Vec2 max;
    };

    static constexpr int kMaxCellsPerAxis = 128;
    static constexpr int kMaxCellsPerEntry = 64;

    /// Replaces the contents and the geometry: entry i has bounds[i]; entries whose `include` is
    /// false are left out (their index is kept so callers can use their own numbering). Bounds
    /// within `slop` of each other count as touching in ForEachPair.
    void Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& include,
               float slop = 0);
    /// Gives entry i new bounds (`include` false: leaves it out); an index past the end adds
    /// entries, left out until updated. The geometry stays as Build set it.
    void Update(std::size_t i, Bounds bounds, bool include);
    /// True when a Build would serve the current entries much better than the geometry they
    /// were built with (many lie outside it, or their number changed by half or more).
    [[nodiscard]] bool NeedsRebuild() const;
    /// Calls pair(a, b) once for every two included entries whose bounds touch (within the
    /// slop given to Build) and of which at least one `seeks`: a is a seeking entry, and when
    /// both seek, a < b. Pairs of two entries that do not seek are never visited, so a crowd of
    /// them costs only its own cells. The order of the calls is unspecified.
    template <class F>
    void ForEachPair(const std::vector<std::uint8_t>& seeks, F&& pair) const;
    /// Appends to `out`, in ascending order and without repeats, every included entry whose
    /// bounds touch [min, max] enlarged by `slop` on every side.
    void Query(Vec2 min, Vec2 max, float slop, std::vector<std::size_t>& out) const;

    [[nodiscard]] std::size_t CellCount() const { return _cells.size(); }
    [[nodiscard]] std::size_t OversizedCount() const { return _oversized.size(); }

  private:
    struct CellRange {
        int x0 = 0;
        int y0 = 0;
        int x1 = -1;
        int y1 = -1;
        [[nodiscard]] long Count() const {
            return static_cast<long>(x1 - x0 + 1) * static_cast<long>(y1 - y0 + 1);
        }
    };
    [[nodiscard]] CellRange Cover(Vec2 min, Vec2 max) const;
    /// Puts an included entry in its cells (or the oversized list); Unplace takes it out.
    void Place(std::size_t i);
    void Unplace(std::size_t i);
    [[nodiscard]] bool Inside(const Bounds& b) const {
        return b.min.x >= _origin.x && b.min.y >= _origin.y && b.max.x <= _far.x &&
               b.max.y <= _far.y;
    }
    [[nodiscard]] bool Touch(std::size_t a, std::size_t b) const {
        const Bounds& p = _bounds[a];
        const Bounds& q = _bounds[b];
        return p.min.x <= q.max.x + _slop && q.min.x <= p.max.x + _slop &&
               p.min.y <= q.max.y + _slop && q.min.y <= p.max.y + _slop;
    }
    /// The one cell that reports a pair found in several: the lowest column and row that both
    /// entries' cell ranges share.
    [[nodiscard]] std::size_t ReportingCell(std::size_t a, std::size_t b) const {
        const CellRange& p = _ranges[a];
        const CellRange& q = _ranges[b];
        return static_cast<std::size_t>(std::max(p.y0, q.y0) * _columns + std::max(p.x0, q.x0));
    }

    std::vector<Bounds> _bounds;  // a copy, for the exact bounds test in queries
    std::vector<std::uint8_t> _include;
    std::vector<CellRange> _ranges;                  // per entry: the cells it was placed in
    std::vector<std::uint8_t> _outside;              // per placed entry: beyond the covered area
    std::vector<std::vector<std::uint32_t>> _cells;  // per cell (row-major): its entries
    std::vector<std::size_t> _oversized;             // ascending
    mutable std::vector<std::uint32_t> _seen;        // per entry: the query that last listed it
    mutable std::uint32_t _query = 0;
    Vec2 _origin;
    Vec2 _far;  // the covered area's top-right corner
    Vec2 _cell{1, 1};
    Vec2 _perCell{1, 1};  // 1 / _cell
    float _slop = 0;
    int _columns = 0;
    int _rows = 0;
    std::size_t _included = 0;   // entries placed now
    std::size_t _outsiders = 0;  // of those, how many lie beyond the covered area
    std::size_t _builtWith = 0;  // entries placed by the last Build
};

template <class F>
void SpatialGrid::ForEachPair(const std::vector<std::uint8_t>& seeks, F&& pair) const {
    if (_columns == 0) {
        return;
    }
    for (std::size_t c = 0; c < _cells.size(); ++c) {
        const std::vector<std::uint32_t>& cell = _cells[c];
        for (const std::uint32_t a : cell) {
            if (!seeks[a]) {
                continue;
            }
            for (const std::uint32_t b : cell) {
                if (b == a || (seeks[b] && b < a) || !Touch(a, b) || ReportingCell(a, b) != c) {
                    continue;
                }
                pair(std::size_t{a}, std::size_t{b});
            }
        }
    }
    // Oversized entries are in no cell: each meets every other entry here.
    for (const std::size_t o : _oversized) {
        for (std::size_t b = 0; b < _bounds.size(); ++b) {
            if (b == o || !_include[b] || !Touch(o, b)) {
                continue;
            }
            if (b < o && std::binary_search(_oversized.begin(), _oversized.end(), b)) {
                continue;  // two oversized entries meet once, from the later one
            }
            if (seeks[o] && seeks[b]) {
                pair(std::min(o, b), std::max(o, b));
            } else if (seeks[o]) {
                pair(o, b);
            } else if (seeks[b]) {
                pair(b, o);
            }
        }
    }
}

}  // namespace engine
