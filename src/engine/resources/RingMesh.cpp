// Wedge by wedge triangles of the band between two convex polygons (see RingMesh.h).
#include "engine/resources/RingMesh.h"

#include <cmath>
#include <optional>
#include <vector>

namespace engine {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Where the ray from `from` (inside convex `polygon`) through `through` leaves the polygon,
/// and the index of the edge it leaves by (from corner i to corner i + 1).
struct Exit {
    Vec2 point;
    std::size_t edge = 0;
};

std::optional<Exit> RayExit(std::span<const Vec2> polygon, Vec2 from, Vec2 through) {
    const Vec2 direction = through - from;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        const Vec2 edge = b - a;
        const float denominator = Cross(direction, edge);
        if (!(denominator > 0)) {
            continue;  // the ray runs along or into this edge: it leaves elsewhere
        }
        const float along = Cross(a - from, edge) / denominator;        // on the ray
        const float onEdge = Cross(a - from, direction) / denominator;  // 0..1 along the edge
        if (along > 0 && onEdge >= 0 && onEdge <= 1) {
            return Exit{from + direction * along, i};
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsConvexAnticlockwise(std::span<const Vec2> polygon, bool allowStraight) {
    if (polygon.size() < 3) {
        return false;
    }
    // Repeated points make no corner of their own (only where allowed).
    std::vector<Vec2> corners;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        if (polygon[i] == polygon[(i + 1) % polygon.size()]) {
            if (!allowStraight) {
                return false;
            }
            continue;
        }
        corners.push_back(polygon[i]);
    }
    if (corners.size() < 3) {
        return false;
    }
    float turned = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 in = corners[(i + 1) % corners.size()] - corners[i];
        const Vec2 out = corners[(i + 2) % corners.size()] - corners[(i + 1) % corners.size()];
        const float turn = Cross(in, out);
        if (!(turn > 0) && !(allowStraight && turn >= -1e-6f)) {
            return false;
        }
        turned += std::atan2(turn, in.x * out.x + in.y * out.y);
    }
    // Left turns all the way round once, not a star that winds twice.
    return std::abs(turned - 2 * 3.14159265f) < 0.01f;
}

bool InsideConvex(std::span<const Vec2> polygon, Vec2 point) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        if (Cross(b - a, point - a) < -1e-6f) {
            return false;
        }
    }
    return true;
}

UnitMesh RingMesh(std::span<const Vec2> outer, std::span<const Vec2> inner) {
    if (!IsConvexAnticlockwise(outer, true) || !IsConvexAnticlockwise(inner)) {
        return {};
    }
    for (const Vec2 corner : inner) {
        if (!InsideConvex(outer, corner)) {
            return {};
        }
    }
    Vec2 centre;
    for (const Vec2 corner : inner) {
        centre = centre + corner;
    }
    centre = centre / static_cast<float>(inner.size());
    std::vector<Exit> exits;
    for (const Vec2 corner : inner) {
        const std::optional<Exit> exit = RayExit(outer, centre, corner);
        if (!exit) {
            return {};
        }
        exits.push_back(*exit);
    }
    UnitMesh mesh;
    for (std::size_t k = 0; k < inner.size(); ++k) {
        const std::size_t next = (k + 1) % inner.size();
        // The wedge's boundary: inner corner, its exit, outer corners up to the next exit's
        // edge, the next exit, the next inner corner.
        const auto first = static_cast<std::uint16_t>(mesh.points.size());
        mesh.points.push_back(inner[k]);
        mesh.points.push_back(exits[k].point);
        for (std::size_t e = exits[k].edge; e != exits[next].edge; e = (e + 1) % outer.size()) {
            mesh.points.push_back(outer[(e + 1) % outer.size()]);
        }
        mesh.points.push_back(exits[next].point);
        mesh.points.push_back(inner[next]);
        const auto end = static_cast<std::uint16_t>(mesh.points.size());
        for (auto i = static_cast<std::uint16_t>(first + 1); i + 1 < end; ++i) {
            mesh.indices.insert(mesh.indices.end(), {first, i, static_cast<std::uint16_t>(i + 1)});
        }
    }
    return mesh;
}

}  // namespace engine
