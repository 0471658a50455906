// The placement score of the battle bot: reach along the enemies' loop, buffs between neighbours.
#include "game/battle/bot/BotPlacement.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Points sampled along each stretch of the loop.
constexpr int kSamplesPerStretch = 64;

// The merge strength of a tank: a merge doubles it.
float Strength(int mergeLevel) {
    // ldexp gives 2 to the power of mergeLevel: level 0 is worth 1, level 3 is worth 8.
    return std::ldexp(1.0f, mergeLevel);
}

}  // namespace

BotPlacement::BotPlacement(std::vector<Cell> cells, std::vector<engine::Vec2> loop)
    : _cells(std::move(cells)),
      _loop(std::move(loop)),
      _neighbours(_cells.size()),
      _cover(_cells.size()) {
    // Each ordered pair is tested, so neighbours appear in each other's lists, and each list is in
    // ascending cell order.
    for (std::size_t a = 0; a < _cells.size(); ++a) {
        for (std::size_t b = 0; b < _cells.size(); ++b) {
            if (Adjacent(a, b)) {
                _neighbours[a].push_back(b);
            }
        }
    }
}

float BotPlacement::Cover(std::size_t cell, float range) const {
    // An unknown cell reaches nothing, and a loop needs two points to have a stretch.
    if (cell >= _cells.size() || _loop.size() < 2) {
        return 0;
    }
    for (const auto& [known, share] : _cover[cell]) {
        // Exact comparison is enough here: a range that differs by a rounding error only costs one
        // more entry, not a wrong share.
        if (known == range) {
            return share;
        }
    }
    // Every stretch takes an enemy the same time, so each gets the same weight whatever its
    // length; within a stretch the enemy moves evenly.
    const engine::Vec2 centre = _cells[cell].centre;
    const float reach = range + kEnemyReach;
    int inside = 0;
    for (std::size_t i = 0; i < _loop.size(); ++i) {
        const engine::Vec2 from = _loop[i];
        // The modulo closes the loop: with 4 points the last stretch runs from point 3 back to
        // point 0.
        const engine::Vec2 to = _loop[(i + 1) % _loop.size()];
        for (int s = 0; s < kSamplesPerStretch; ++s) {
            // Samples sit in the middle of equal slices, so a way point shared by two stretches is
            // not counted twice.
            const float t = (static_cast<float>(s) + 0.5f) / kSamplesPerStretch;
            const engine::Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            if (engine::Vec2::Distance(at, centre) <= reach) {
                ++inside;
            }
        }
    }
    // With 4 points there are 256 samples, so 64 inside give a share of 0.25.
    const float share =
        static_cast<float>(inside) / static_cast<float>(kSamplesPerStretch * _loop.size());
    _cover[cell].emplace_back(range, share);
    return share;
}

bool BotPlacement::Adjacent(std::size_t a, std::size_t b) const {
    const int dc = std::abs(_cells[a].column - _cells[b].column);
    const int dr = std::abs(_cells[a].row - _cells[b].row);
    // Diagonal cells count as adjacent; a cell is not its own neighbour, so a tank cannot buff
    // itself.
    return a != b && dc <= 1 && dr <= 1;
}

float BotPlacement::Score(const Layout& layout) const {
    float total = 0;
    for (std::size_t i = 0; i < layout.size() && i < _cells.size(); ++i) {
        const std::optional<Tank>& tank = layout[i];
        if (!tank || tank->buff > 0) {
            continue;
        }
        float buffs = 0;
        for (const std::size_t j : _neighbours[i]) {
            if (j < layout.size() && layout[j] && layout[j]->buff > 0) {
                buffs += layout[j]->buff;
            }
        }
        // Buffs are summed before they multiply: a level 2 tank covering half the lap beside buffs
        // of 0.1 and 0.2 scores 4 * 0.5 * 1.3 = 2.6.
        total += Strength(tank->mergeLevel) * Cover(i, tank->range) * (1 + buffs);
    }
    return total;
}

std::optional<BotPlacement::Move> BotPlacement::BestMove(const Layout& layout) const {
    // Cells and loop stay as constructed, so an equal layout has the same answer, and a stored "no
    // move" is reused too.
    if (_lastBest && _lastBest->first == layout) {
        return _lastBest->second;
    }
    const float now = Score(layout);
    std::optional<Move> best;
    Layout trial = layout;
    for (std::size_t from = 0; from < layout.size(); ++from) {
        if (!layout[from]) {
            continue;
        }
        for (std::size_t to = 0; to < layout.size(); ++to) {
            if (layout[to]) {
                continue;
            }
            // The target cell is empty, so the swap is the move. Swapping back restores the trial
            // for the next pair and saves copying the layout each time.
            std::swap(trial[from], trial[to]);
            const float gain = Score(trial) - now;
            std::swap(trial[from], trial[to]);
            // At a score of 10 the gain must exceed 0.3; at a score of 0 any positive gain passes.
            // Equal gains keep the pair found first.
            if (gain > kMinGain * now && gain > 0 && (!best || gain > best->gain)) {
                best = Move{from, to, gain};
            }
        }
    }
    _lastBest.emplace(layout, best);
    return best;
}

std::size_t BotPlacement::MergeOnto(const Layout& layout, std::size_t a, std::size_t b) const {
    // at() throws for an index beyond the layout, whereas an empty cell simply yields a.
    if (!layout.at(a) || !layout.at(b)) {
        return a;
    }
    // Builds the grid after the merge on a copy: the staying tank gains one level and keeps its
    // range and buff, so the two outcomes can be scored side by side.
    auto merged = [&layout](std::size_t onto, std::size_t emptied) {
        Layout after = layout;
        after[onto]->mergeLevel += 1;
        after[emptied].reset();
        return after;
    };
    return Score(merged(b, a)) > Score(merged(a, b)) ? b : a;
}
