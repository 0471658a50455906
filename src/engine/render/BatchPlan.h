// The CPU half of the sprite batcher: orders a draw list by layer and submission, and merges
// neighbouring items that share a texture into batches of one draw call each.
//
// Design: one vertex and one index array for the whole frame, in drawing order. A batch is a run
// of items with the same texture and clipping; it also ends before its vertices would pass 65,536,
// because OpenGL ES 2 and WebGL 1 only promise 16-bit indices. Each batch's indices count from its
// own first vertex, so the GPU half points the vertex attributes at that vertex and draws.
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
};

class BatchPlan {
  public:
    static constexpr std::uint32_t kMaxBatchVertices = 65536;

    /// Replaces the plan with one for `list`. The plan copies what it needs, so the list may
    /// change afterwards; texture and clip indices still refer to the list's tables.
    void Build(const DrawList& list);

    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint16_t>& Indices() const { return _indices; }
    [[nodiscard]] const std::vector<Batch>& Batches() const { return _batches; }

  private:
    std::vector<std::uint32_t> _order;
    std::vector<Vertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::vector<Batch> _batches;
};

}  // namespace engine
