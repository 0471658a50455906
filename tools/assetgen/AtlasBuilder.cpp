// Shelf packing into a power-of-two picture (WebGL 1 wants power-of-two textures for anything
// but clamped, unfiltered use). Each sprite's edge pixels are repeated one pixel outward into
// its gap so that filtering at a sprite's border never picks up its neighbour.
#include "AtlasBuilder.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "ImageOps.h"

namespace assetgen {
namespace {

constexpr int kGap = 2;
constexpr int kMaxSide = 4096;

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// Keeps the part of convex `polygon` where a*x + b*y <= c.
std::vector<Vec2> ClipBelow(const std::vector<Vec2>& polygon, float a, float b, float c) {
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 p = polygon[i];
        const Vec2 q = polygon[(i + 1) % polygon.size()];
        const float dp = a * p.x + b * p.y - c;
        const float dq = a * q.x + b * q.y - c;
        if (dp <= 0) {
            kept.push_back(p);
        }
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
            kept.push_back(p + (q - p) * (dp / (dp - dq)));
        }
    }
    return kept;
}

float PolygonArea(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 p = polygon[i];
        const Vec2 q = polygon[(i + 1) % polygon.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return 0.5f * twice;
}

bool ShelfPack(const std::vector<std::pair<int, int>>& sizes, const std::vector<std::size_t>& order,
               int gap, int width, std::vector<Placement>& placements, int& usedHeight) {
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const std::size_t i : order) {
        const int w = sizes[i].first + 2 * gap;
        const int h = sizes[i].second + 2 * gap;
        if (w > width) {
            return false;
        }
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        placements[i] = {x + gap, y + gap};
        x += w;
        shelf = std::max(shelf, h);
    }
    usedHeight = y + shelf;
    return true;
}

}  // namespace

AtlasBuilder::AtlasBuilder(std::string name) : _name(std::move(name)) {}

bool AtlasBuilder::Add(const std::string& spriteName, Image image, Vec2 pivot) {
    if (image.Empty() || spriteName.empty()) {
        std::cerr << "assetgen: atlas " << _name << ": sprite \"" << spriteName
                  << "\" has no picture or no name\n";
        return false;
    }
    if (Has(spriteName)) {
        std::cerr << "assetgen: atlas " << _name << ": sprite \"" << spriteName
                  << "\" added twice\n";
        return false;
    }
    _entries.push_back({spriteName, std::move(image), pivot});
    return true;
}

bool AtlasBuilder::Has(const std::string& spriteName) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.name == spriteName; });
}

bool AtlasBuilder::Pack(const std::vector<std::pair<int, int>>& sizes, int gap, int maxSide,
                        std::vector<Placement>& placements, int& width, int& height) {
    placements.assign(sizes.size(), {});
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tallest first, then widest, then input order: a fixed order whatever the sort's method.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].second != sizes[b].second) {
            return sizes[a].second > sizes[b].second;
        }
        if (sizes[a].first != sizes[b].first) {
            return sizes[a].first > sizes[b].first;
        }
        return a < b;
    });
    long long area = 0;
    int widest = 1;
    for (const auto& [w, h] : sizes) {
        area += static_cast<long long>(w + 2 * gap) * (h + 2 * gap);
        widest = std::max(widest, w + 2 * gap);
    }
    int side =
        NextPowerOfTwo(std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area)))));
    for (; side <= maxSide; side *= 2) {
        int used = 0;
        if (ShelfPack(sizes, order, gap, side, placements, used) && used <= maxSide) {
            width = side;
            height = NextPowerOfTwo(std::max(used, 1));
            // A picture much taller than wide packs better one width up.
            if (height <= 2 * width || side * 2 > maxSide) {
                return height <= maxSide;
            }
        }
    }
    return false;
}

std::vector<Vec2> AtlasBuilder::Outline(const Image& image) {
    // Bounds of the texels' centres, in texels with y upward, along the axes and diagonals.
    const int w = image.Width();
    const int h = image.Height();
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    float lowSum = 1e9f, highSum = -1e9f, lowDiff = 1e9f, highDiff = -1e9f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!(image.At(x, y).a > 0)) {
                continue;
            }
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(h - y) - 0.5f;
            lowX = std::min(lowX, cx);
            highX = std::max(highX, cx);
            lowY = std::min(lowY, cy);
            highY = std::max(highY, cy);
            lowSum = std::min(lowSum, cx + cy);
            highSum = std::max(highSum, cx + cy);
            lowDiff = std::min(lowDiff, cx - cy);
            highDiff = std::max(highDiff, cx - cy);
        }
    }
    if (highX < lowX) {
        return {};
    }
    // A sample point sees texels less than one texel away on each axis; a little more keeps
    // rounding in the rasteriser from mattering.
    constexpr float kReach = 1.25f;
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    std::vector<Vec2> outline{{std::max(lowX - kReach, 0.0f), std::max(lowY - kReach, 0.0f)},
                              {std::min(highX + kReach, fw), std::max(lowY - kReach, 0.0f)},
                              {std::min(highX + kReach, fw), std::min(highY + kReach, fh)},
                              {std::max(lowX - kReach, 0.0f), std::min(highY + kReach, fh)}};
    outline = ClipBelow(outline, 1, 1, highSum + 2 * kReach);
    outline = ClipBelow(outline, -1, -1, -(lowSum - 2 * kReach));
    outline = ClipBelow(outline, 1, -1, highDiff + 2 * kReach);
    outline = ClipBelow(outline, -1, 1, -(lowDiff - 2 * kReach));
    if (outline.size() < 3 || PolygonArea(outline) > 0.9f * fw * fh) {
        return {};
    }
    for (Vec2& p : outline) {
        p = {p.x / fw, p.y / fh};
    }
    return outline;
}

FaintArea AtlasBuilder::FaintInterior(const Image& image, const std::vector<Vec2>& outline) {
    // In texels with y upward, as Outline() works.
    const int w = image.Width();
    const int h = image.Height();
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    const auto level = [&image](int x, int y) {
        return static_cast<int>(std::clamp(image.At(x, y).a, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (level(x, y) > 0) {
                lowX = std::min(lowX, static_cast<float>(x) + 0.5f);
                highX = std::max(highX, static_cast<float>(x) + 0.5f);
                lowY = std::min(lowY, static_cast<float>(h - y) - 0.5f);
                highY = std::max(highY, static_cast<float>(h - y) - 0.5f);
            }
        }
    }
    if (highX < lowX) {
        return {};
    }
    const Vec2 centre{(lowX + highX) / 2, (lowY + highY) / 2};
    // A sample point reads texels whose centres lie less than a texel away on each axis: within
    // this distance (with the same margin as the outline's).
    const float reach = 1.25f * std::sqrt(2.0f);
    constexpr int kFaintLevel = 64;  // a quarter alpha
    // Inside the picture, its reach included, so no sample reads past the picture's edge.
    float radius = std::min({centre.x, fw - centre.x, centre.y, fh - centre.y}) - reach;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a{outline[i].x * fw, outline[i].y * fh};
        const Vec2 b{outline[(i + 1) % outline.size()].x * fw,
                     outline[(i + 1) % outline.size()].y * fh};
        const Vec2 edge = b - a;
        const float length = edge.Length();
        if (length > 0) {
            radius =
                std::min(radius, (edge.x * (centre.y - a.y) - edge.y * (centre.x - a.x)) / length);
        }
    }
    // The nearest texel of each level, its reach taken off; a polygon faint to level L must
    // stay nearer than every texel above L.
    std::vector<float> nearest(256, 1e9f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 texel{static_cast<float>(x) + 0.5f, static_cast<float>(h - y) - 0.5f};
            float& near = nearest[static_cast<std::size_t>(level(x, y))];
            near = std::min(near, Vec2::Distance(texel, centre) - reach);
        }
    }
    std::vector<float> radii(kFaintLevel + 1);  // the largest radius faint to each level
    float above = radius;
    for (int l = 255; l >= 0; --l) {
        if (l <= kFaintLevel) {
            radii[static_cast<std::size_t>(l)] = above;
        }
        above = std::min(above, nearest[static_cast<std::size_t>(l)]);
    }
    // The faintest level whose polygon keeps nine tenths of the largest one's area: a range
    // circle's middle, not the soft inner edge of its rim.
    const float widest = radii[kFaintLevel];
    std::size_t chosen = 0;
    while (radii[chosen] * radii[chosen] < 0.9f * widest * widest) {
        ++chosen;
    }
    radius = radii[chosen];
    constexpr int kCorners = 16;
    const float pi = 3.14159265f;
    const float area = 0.5f * kCorners * radius * radius * std::sin(2 * pi / kCorners);
    if (!(radius > 0) || area < 0.2f * fw * fh) {
        return {};
    }
    int highest = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 texel{static_cast<float>(x) + 0.5f, static_cast<float>(h - y) - 0.5f};
            if (Vec2::Distance(texel, centre) < radius + reach) {
                highest = std::max(highest, level(x, y));
            }
        }
    }
    FaintArea faint;
    faint.alpha = std::ceil(highest / 255.0 * 10000.0) / 10000.0;
    const Vec2 unitCentre{centre.x / fw, centre.y / fh};
    for (int k = 0; k < kCorners; ++k) {
        const float angle = 2 * pi * static_cast<float>(k) / kCorners;
        const Vec2 corner{(centre.x + radius * std::cos(angle)) / fw,
                          (centre.y + radius * std::sin(angle)) / fh};
        // Rounded towards the centre to 1/1024, which keeps the corner inside the circle.
        const auto inward = [](float v, float towards) {
            const float scaled = v * 1024.0f;
            return (v < towards ? std::ceil(scaled) : std::floor(scaled)) / 1024.0f;
        };
        faint.polygon.push_back({inward(corner.x, unitCentre.x), inward(corner.y, unitCentre.y)});
    }
    return faint;
}

bool AtlasBuilder::Write(OutputFolder& out) const {
    std::vector<std::pair<int, int>> sizes;
    sizes.reserve(_entries.size());
    for (const Entry& e : _entries) {
        sizes.emplace_back(e.image.Width(), e.image.Height());
    }
    std::vector<Placement> placements;
    int width = 0;
    int height = 0;
    if (_entries.empty() || !Pack(sizes, kGap, kMaxSide, placements, width, height)) {
        std::cerr << "assetgen: atlas " << _name << ": " << _entries.size()
                  << " sprites do not fit in " << kMaxSide << " x " << kMaxSide << "\n";
        return false;
    }
    Image sheet(width, height);
    nlohmann::json sprites = nlohmann::json::array();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        const Placement& p = placements[i];
        const int w = e.image.Width();
        const int h = e.image.Height();
        for (int y = -1; y <= h; ++y) {
            for (int x = -1; x <= w; ++x) {
                sheet.At(p.x + x, p.y + y) =
                    e.image.At(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
            }
        }
        nlohmann::json sprite = {
            {"name", e.name},      {"x", p.x},           {"y", p.y}, {"w", w}, {"h", h},
            {"pivotX", e.pivot.x}, {"pivotY", e.pivot.y}};
        // Where the visible picture starts below the top (the game places labels and bars on
        // it); a faint halo does not count.
        int top = 0;
        const auto clearRow = [&e, w](int y) {
            for (int x = 0; x < w; ++x) {
                if (e.image.At(x, y).a >= 0.25f) {
                    return false;
                }
            }
            return true;
        };
        while (top < h - 1 && clearRow(top)) {
            ++top;
        }
        if (top > 0) {
            sprite["opaqueTop"] = top;
        }
        const std::vector<Vec2> outline = Outline(e.image);
        if (!outline.empty()) {
            nlohmann::json points = nlohmann::json::array();
            for (const Vec2 point : outline) {
                // Rounded outward to 1/1024, so the file stays short and the outline whole.
                const auto outward = [](float v) {
                    const float scaled = v * 1024.0f;
                    return (v < 0.5f ? std::floor(scaled) : std::ceil(scaled)) / 1024.0f;
                };
                points.push_back({outward(point.x), outward(point.y)});
            }
            sprite["outline"] = std::move(points);
        }
        if (const FaintArea faint = FaintInterior(e.image, outline); !faint.polygon.empty()) {
            nlohmann::json points = nlohmann::json::array();
            for (const Vec2 point : faint.polygon) {
                points.push_back({point.x, point.y});
            }
            sprite["faintInterior"] = {{"alpha", faint.alpha}, {"polygon", std::move(points)}};
        }
        sprites.push_back(std::move(sprite));
    }
    const nlohmann::json list = {{"image", _name + ".png"}, {"sprites", sprites}};
    return out.WritePng("Atlases/" + _name + ".png", sheet) &&
           out.WriteText("Atlases/" + _name + ".json", list.dump(1) + "\n");
}

}  // namespace assetgen
