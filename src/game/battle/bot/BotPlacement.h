// Where the battle bot wants its tanks: a score for a layout of the grid, the best single move
// of a tank into a free cell, and the better of two cells for a merge to land on.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

// Design. Enemies walk a closed loop of way points around the grid, every stretch of the loop in
// the same time (a short corner stretch as slowly as a long side), so the corners are where they
// spend most of their time. A shooting tank is worth its merge strength (doubling with each
// merge) times the share of an enemy's lap it can reach from its cell, raised by the attack buff
// of every buffing tank in the eight cells around it. A buffing tank scores nothing itself: it is
// worth what it adds to its neighbours. The score of a layout is the sum over its tanks; the bot
// makes a move only when it raises the score by a clear margin, so moves never go round in a
// circle. Everything here is plain geometry, independent of the scene.
class BotPlacement {
  public:
    /// One tank on the grid, as the placement sees it.
    struct Tank {
        int kind = 0;
        int mergeLevel = 0;
        float range = 0;  // the reach of its range circle
        float buff = 0;   // the attack share it gives its neighbours; 0 for a shooting tank
        bool operator==(const Tank&) const = default;
    };
    /// One cell: its place in the grid and its centre in the way points' space.
    struct Cell {
        int column = 0;
        int row = 0;
        engine::Vec2 centre;
    };
    /// What each cell holds (nullopt: empty), in the order of the cells.
    using Layout = std::vector<std::optional<Tank>>;
    /// A tank moved from one cell into an empty one.
    struct Move {
        std::size_t from = 0;
        std::size_t to = 0;
        float gain = 0;
    };

    /// Half the size of an enemy's hit box: a range circle reaches an enemy this much beyond
    /// the centre line of the loop.
    static constexpr float kEnemyReach = 50;
    /// The share of the current score a move must add to be made.
    static constexpr float kMinGain = 0.03f;

    /// `loop`: the way points in walking order (the last leads back to the first).
    BotPlacement(std::vector<Cell> cells, std::vector<engine::Vec2> loop);

    /// The share (0..1) of an enemy's lap spent within `range` of cell `cell`.
    [[nodiscard]] float Cover(std::size_t cell, float range) const;
    /// The worth of a whole layout (see the design note).
    [[nodiscard]] float Score(const Layout& layout) const;
    /// The move into an empty cell that raises the score most, when it raises it by more than
    /// kMinGain of the current score.
    [[nodiscard]] std::optional<Move> BestMove(const Layout& layout) const;
    /// Of two cells holding equal tanks, the one where the merged tank should stay (the other is
    /// emptied): the cell that leaves the higher score; `a` on a tie.
    [[nodiscard]] std::size_t MergeOnto(const Layout& layout, std::size_t a, std::size_t b) const;

  private:
    [[nodiscard]] bool Adjacent(std::size_t a, std::size_t b) const;

    std::vector<Cell> _cells;
    std::vector<engine::Vec2> _loop;
    std::vector<std::vector<std::size_t>> _neighbours;  // per cell, the cells around it, in order
    // Per cell, the shares worked out so far as (range, share): a deck has few ranges, so a
    // short list beats a map in the bot's many scores of a frame.
    mutable std::vector<std::vector<std::pair<float, float>>> _cover;
    // The last layout BestMove weighed and its answer: the bot asks every frame it is free, and
    // the grid seldom changes between two asks.
    mutable std::optional<std::pair<Layout, std::optional<Move>>> _lastBest;
};
