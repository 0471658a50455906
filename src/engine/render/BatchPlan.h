// The CPU half of the sprite batcher: orders a draw list by layer and submission, and gathers
// items that share a texture into batches of one draw call each.
//
// Design: one vertex and one index array for the whole frame, in drawing order. A batch is a set
// of items with the same texture and clipping. An item joins the last batch when that batch has
// its texture; otherwise it may join an earlier batch of its texture, drawn before the batches
// between them, when it overlaps none of the items in those batches: items that share no pixel
// give the same picture in either order, so only overlapping items keep their painter's order.
// Overlap is judged by bounding boxes grown by a pixel, and the search looks back a bounded
// number of batches and items, so planning stays linear in the list's length. A batch also ends
// before its vertices would pass 65,536, because OpenGL ES 2 and WebGL 1 only promise 16-bit
// indices. Each batch's indices count from its own first vertex, so the GPU half points the
// vertex attributes at that vertex and draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct Batch {
    std::uint32_t texture = 0;      // index into the draw list's Textures()
    std::uint32_t clip = 0;         // index into the draw list's Clips(); 0 unclipped
    std::uint32_t firstVertex = 0;  // where the batch's vertices start in Vertices()
    std::uint32_t firstIndex = 0;   // where its indices start in Indices()
    std::uint32_t indexCount = 0;
    bool opaque = false;  // every item in it is opaque: drawn without blending
};

class BatchPlan {
  public:
    static constexpr std::uint32_t kMaxBatchVertices = 65536;
    /// How far back an item looks for a batch of its texture: batches passed over, and the
    /// items in them checked for overlap.
    static constexpr std::size_t kLookBackBatches = 16;
    static constexpr std::size_t kLookBackItems = 128;

    /// Replaces the plan with one for `list`. The plan copies what it needs, so the list may
    /// change afterwards; texture and clip indices still refer to the list's tables.
    void Build(const DrawList& list);

    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint16_t>& Indices() const { return _indices; }
    [[nodiscard]] const std::vector<Batch>& Batches() const { return _batches; }

  private:
    struct Box {
        float left = 0;
        float bottom = 0;
        float right = 0;
        float top = 0;

        [[nodiscard]] bool Overlaps(const Box& other) const {
            return left <= other.right && other.left <= right && bottom <= other.top &&
                   other.bottom <= top;
        }
        void Grow(const Box& other);
    };
    // A batch while planning: its key, the items it draws in order, and their boxes.
    struct Gathering {
        std::uint32_t texture = 0;
        std::uint32_t clip = 0;
        std::vector<std::uint32_t> items;
        std::vector<Box> boxes;
        Box bounds;
    };

    /// The batch `item` may join (an index into _gathering), or none.
    [[nodiscard]] std::size_t BatchFor(const DrawItem& item, const Box& box) const;
    void Emit(const DrawList& list);

    std::vector<std::uint32_t> _order;
    std::vector<Gathering> _gathering;  // reused between frames; _gathered are in use
    std::size_t _gathered = 0;
    std::vector<Vertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::vector<Batch> _batches;
};

}  // namespace engine
