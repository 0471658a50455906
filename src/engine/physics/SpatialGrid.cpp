// The uniform grid: geometry, placing and moving entries, queries by covered cells.
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sorts entries into a uniform grid so that a box query tests only the entries near it. Build
// derives the cell layout from the finite bounds and places each wanted entry; Update later moves
// single entries by pairing Unplace with Place. Both placement and queries go through Cover, whose
// clamping sends positions beyond the grid to the edge cells, so an entry out there is still
// found. Ranges, cells, the oversized list and the counters must change together, because Unplace
// relies on exactly what Place recorded.
bool Finite(const SpatialGrid::Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

// The negated test also sends NaN to 0, and large values return hi before the cast, since
// converting an out-of-range float to int is undefined. With hi = 7, -3 gives 0, 4.9 gives 4 and
// 7.5 gives 7.
int Clamp(float value, int hi) {
    if (!(value > 0)) {
        return 0;
    }
    if (value >= static_cast<float>(hi)) {
        return hi;
    }
    return static_cast<int>(value);
}

}  // namespace

SpatialGrid::CellRange SpatialGrid::Cover(Vec2 min, Vec2 max) const {
    CellRange range;
    range.x0 = Clamp((min.x - _origin.x) * _perCell.x, _columns - 1);
    range.x1 = Clamp((max.x - _origin.x) * _perCell.x, _columns - 1);
    range.y0 = Clamp((min.y - _origin.y) * _perCell.y, _rows - 1);
    range.y1 = Clamp((max.y - _origin.y) * _perCell.y, _rows - 1);
    return range;
}

void SpatialGrid::Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& wanted,
                        float slop) {
    _slop = slop;
    _bounds = bounds;
    // A shape with a non-finite place touches nothing; leaving it out keeps the cells finite.
    _include.resize(bounds.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        _include[i] = wanted[i] != 0 && Finite(bounds[i]) ? 1 : 0;
    }
    // Clearing cell by cell keeps each vector's buffer for the entries placed below.
    for (std::vector<std::uint32_t>& cell : _cells) {
        cell.clear();
    }
    _oversized.clear();
    // The marks and the query counter restart together; an old mark could otherwise equal a new
    // query's number and hide its entry.
    _seen.assign(bounds.size(), 0);
    _query = 0;
    _columns = 0;
    _rows = 0;
    _included = 0;
    _outsiders = 0;
    _builtWith = 0;
    _ranges.assign(bounds.size(), CellRange{});
    _outside.assign(bounds.size(), 0);

    Vec2 lo{0, 0};
    Vec2 hi{0, 0};
    double extent = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (!_include[i]) {
            continue;
        }
        const Bounds& b = bounds[i];
        if (count == 0) {
            lo = b.min;
            hi = b.max;
        } else {
            lo = {std::min(lo.x, b.min.x), std::min(lo.y, b.min.y)};
            hi = {std::max(hi.x, b.max.x), std::max(hi.y, b.max.y)};
        }
        extent += std::max(b.max.x - b.min.x, b.max.y - b.min.y);
        ++count;
    }
    if (count == 0) {
        return;
    }
    const Vec2 span{hi.x - lo.x, hi.y - lo.y};
    const float average = static_cast<float>(extent / static_cast<double>(count));
    const float limit = std::max(span.x, span.y) / static_cast<float>(kMaxCellsPerAxis);
    // The average extent sets the cell size unless the longer side would then need more than
    // kMaxCellsPerAxis cells; the small floor avoids dividing by zero when all entries are one
    // point. A 10 by 5 span with average extent 2 gives 5 columns and ceil(2.5) = 3 rows.
    const float size = std::max({average, limit, 1e-4f});
    _columns = std::clamp(static_cast<int>(std::ceil(span.x / size)), 1, kMaxCellsPerAxis);
    _rows = std::clamp(static_cast<int>(std::ceil(span.y / size)), 1, kMaxCellsPerAxis);
    _origin = lo;
    _far = hi;
    // Cells are stretched to fill the span exactly, so they need not be square. An axis without
    // extent gets width 1, which keeps _perCell finite.
    _cell = {span.x > 0 ? span.x / static_cast<float>(_columns) : 1.0f,
             span.y > 0 ? span.y / static_cast<float>(_rows) : 1.0f};
    _perCell = {1.0f / _cell.x, 1.0f / _cell.y};
    _cells.resize(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows));
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        Place(i);
    }
    _builtWith = _included;
}

void SpatialGrid::Place(std::size_t i) {
    if (!_include[i] || _columns == 0) {
        return;
    }
    // Each entry grows by half the slop, so two entries a full slop apart meet in the middle of
    // the gap and ForEachPair can find them in a common cell.
    const Vec2 pad{_slop * 0.5f, _slop * 0.5f};
    const CellRange r = Cover(_bounds[i].min - pad, _bounds[i].max + pad);
    _ranges[i] = r;
    ++_included;
    _outside[i] = Inside(_bounds[i]) ? 0 : 1;
    _outsiders += _outside[i];
    // A range of 8 by 8 cells is still stored in the cells; 9 by 8 makes 72 and goes to the list.
    // The sorted insert keeps the list ready for binary search.
    if (r.Count() > kMaxCellsPerEntry) {
        _oversized.insert(std::lower_bound(_oversized.begin(), _oversized.end(), i), i);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            _cells[static_cast<std::size_t>(y * _columns + x)].push_back(
                static_cast<std::uint32_t>(i));
        }
    }
}

// Must run while _include, _ranges and _outside still hold the values from Place; they tell where
// the entry is stored and what to take off the counters.
void SpatialGrid::Unplace(std::size_t i) {
    if (!_include[i] || _columns == 0) {
        return;
    }
    --_included;
    _outsiders -= _outside[i];
    const CellRange& r = _ranges[i];
    if (r.Count() > kMaxCellsPerEntry) {
        _oversized.erase(std::lower_bound(_oversized.begin(), _oversized.end(), i));
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            std::vector<std::uint32_t>& cell = _cells[static_cast<std::size_t>(y * _columns + x)];
            // The search always succeeds, because Place put the entry in every cell of the
            // recorded range.
            const auto at = std::find(cell.begin(), cell.end(), static_cast<std::uint32_t>(i));
            *at = cell.back();  // the order inside a cell does not matter
            cell.pop_back();
        }
    }
}

void SpatialGrid::Update(std::size_t i, Bounds bounds, bool include) {
    if (i >= _bounds.size()) {
        _bounds.resize(i + 1);
        _include.resize(i + 1, 0);
        _ranges.resize(i + 1);
        _outside.resize(i + 1, 0);
        _seen.resize(i + 1, 0);
    }
    const bool placed = include && Finite(bounds);
    if (placed && _include[i] && _columns != 0) {
        const Vec2 pad{_slop * 0.5f, _slop * 0.5f};
        const CellRange r = Cover(bounds.min - pad, bounds.max + pad);
        const CellRange& was = _ranges[i];
        // An equal range also means an equal cell count, so the entry stays in the same kind of
        // storage, cells or oversized list.
        if (r.x0 == was.x0 && r.x1 == was.x1 && r.y0 == was.y0 && r.y1 == was.y1) {
            // Still in the same cells: only the bounds (and whether it lies outside) change.
            _bounds[i] = bounds;
            const std::uint8_t outside = Inside(bounds) ? 0 : 1;
            // Taking off the old flag first keeps the unsigned count from going below zero.
            _outsiders = _outsiders - _outside[i] + outside;
            _outside[i] = outside;
            return;
        }
    }
    // The old placement is removed before the new bounds and flag are written, since Unplace reads
    // the old state.
    Unplace(i);
    _bounds[i] = bounds;
    _include[i] = placed ? 1 : 0;
    Place(i);
    if (placed && _columns == 0) {
        ++_outsiders;  // no geometry yet: the entry waits for a Build
        _outside[i] = 1;
    }
}

bool SpatialGrid::NeedsRebuild() const {
    if (_columns == 0) {
        return _outsiders > 0;
    }
    // Rebuilds when over a quarter of the entries lie outside, or the number has moved far from
    // the last Build. After building with 100, that means more than 208 entries or fewer than 46;
    // the 8 keeps small grids from rebuilding on every little change.
    return _outsiders * 4 > _included || _included > 2 * _builtWith + 8 ||
           2 * _included + 8 < _builtWith;
}

// Although const, it writes _query and _seen, so two calls on one grid must not overlap in time.
void SpatialGrid::Query(Vec2 min, Vec2 max, float slop, std::vector<std::size_t>& out) const {
    if (_columns == 0 || !Finite({min, max})) {
        return;
    }
    if (++_query == 0) {  // the counter wrapped: forget every old mark
        std::fill(_seen.begin(), _seen.end(), 0);
        _query = 1;
    }
    const Vec2 lo{min.x - slop, min.y - slop};
    const Vec2 hi{max.x + slop, max.y + slop};
    const auto touches = [&](std::size_t i) {
        const Bounds& b = _bounds[i];
        return b.min.x <= hi.x && lo.x <= b.max.x && b.min.y <= hi.y && lo.y <= b.max.y;
    };
    const std::size_t first = out.size();
    const CellRange r = Cover(lo, hi);
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            for (const std::size_t i : _cells[static_cast<std::size_t>(y * _columns + x)]) {
                // An entry spanning several cells is listed from the first one visited; its mark
                // then skips it in the others.
                if (_seen[i] != _query && touches(i)) {
                    _seen[i] = _query;
                    out.push_back(i);
                }
            }
        }
    }
    // These entries are in no cell, so they need no mark to avoid repeats.
    for (const std::size_t i : _oversized) {
        if (touches(i)) {
            out.push_back(i);
        }
    }
    // Only the part appended by this call is sorted; what the caller already had in out stays in
    // place.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace engine
