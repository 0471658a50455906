// The uniform grid: building by counting sort, queries by covered cells.
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Finite(const SpatialGrid::Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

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
    const std::vector<std::uint8_t>& include = _include;
    _entries.clear();
    _oversized.clear();
    _starts.clear();
    _seen.assign(bounds.size(), 0);
    _query = 0;
    _columns = 0;
    _rows = 0;

    Vec2 lo{0, 0};
    Vec2 hi{0, 0};
    double extent = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (!include[i]) {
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
    const float size = std::max({average, limit, 1e-4f});
    _columns = std::clamp(static_cast<int>(std::ceil(span.x / size)), 1, kMaxCellsPerAxis);
    _rows = std::clamp(static_cast<int>(std::ceil(span.y / size)), 1, kMaxCellsPerAxis);
    _origin = lo;
    _cell = {span.x > 0 ? span.x / static_cast<float>(_columns) : 1.0f,
             span.y > 0 ? span.y / static_cast<float>(_rows) : 1.0f};
    _perCell = {1.0f / _cell.x, 1.0f / _cell.y};
    _ranges.resize(bounds.size());

    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _starts.assign(cells + 1, 0);
    // First pass: how many entries each cell holds (counted one past, for the prefix sums).
    const Vec2 pad{slop * 0.5f, slop * 0.5f};
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (!include[i]) {
            continue;
        }
        const CellRange r = Cover(bounds[i].min - pad, bounds[i].max + pad);
        _ranges[i] = r;
        if (r.Count() > kMaxCellsPerEntry) {
            _oversized.push_back(i);
            continue;
        }
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                ++_starts[static_cast<std::size_t>(y * _columns + x) + 1];
            }
        }
    }
    for (std::size_t c = 1; c <= cells; ++c) {
        _starts[c] += _starts[c - 1];
    }
    // Second pass: place the entries.
    _entries.resize(_starts[cells]);
    std::vector<std::size_t> fill(_starts.begin(), _starts.end() - 1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (!include[i]) {
            continue;
        }
        if (next < _oversized.size() && _oversized[next] == i) {
            ++next;
            continue;
        }
        const CellRange& r = _ranges[i];
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                _entries[fill[static_cast<std::size_t>(y * _columns + x)]++] = i;
            }
        }
    }
    // Within a cell, by left edge (then index), so that pair searches can stop early.
    for (std::size_t c = 0; c < cells; ++c) {
        std::sort(_entries.begin() + static_cast<std::ptrdiff_t>(_starts[c]),
                  _entries.begin() + static_cast<std::ptrdiff_t>(_starts[c + 1]),
                  [this](std::size_t a, std::size_t b) {
                      return _bounds[a].min.x < _bounds[b].min.x ||
                             (_bounds[a].min.x == _bounds[b].min.x && a < b);
                  });
    }
}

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
            const std::size_t c = static_cast<std::size_t>(y * _columns + x);
            for (std::size_t k = _starts[c]; k < _starts[c + 1]; ++k) {
                const std::size_t i = _entries[k];
                if (_seen[i] != _query && touches(i)) {
                    _seen[i] = _query;
                    out.push_back(i);
                }
            }
        }
    }
    for (const std::size_t i : _oversized) {
        if (touches(i)) {
            out.push_back(i);
        }
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace engine
