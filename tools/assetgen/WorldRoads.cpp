/*
 * Turns the template's matching layout groups into lists of points, then joins one page's points
 * to its neighbours' for drawing across page edges. The two functions share no state; RoadAcross
 * also needs page heights, which ReadWorldRoads does not supply.
 */
#include "WorldRoads.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {

std::vector<std::vector<Vec2>> ReadWorldRoads(const std::filesystem::path& assets) {
    const std::filesystem::path file = assets / "Templates" / "WorldMapItem.json";
    std::ifstream in(file);
    // With exceptions off, malformed JSON gives a discarded value, so it ends in the same logged
    // fallback as a missing file.
    const nlohmann::json page = nlohmann::json::parse(in, nullptr, false);
    if (!in || page.is_discarded() || !page.contains("children")) {
        std::cerr << "assetgen: cannot read the stage slots of " << file.string()
                  << "; world pages get a straight road\n";
        return {};
    }
    std::vector<std::vector<Vec2>> roads;
    for (const nlohmann::json& group : page["children"]) {
        if (group.value("name", "").find("StageButtonGroupPattern") == std::string::npos) {
            continue;
        }
        // Added before the slots are read, so a matching group without children still keeps its
        // place as an empty road.
        std::vector<Vec2>& road = roads.emplace_back();
        for (const nlohmann::json& slot : group.value("children", nlohmann::json::array())) {
            const nlohmann::json at = slot.value("position", nlohmann::json::array({0, 0, 0}));
            road.push_back({at[0].get<float>(), at[1].get<float>()});
        }
    }
    return roads;
}

std::vector<Vec2> RoadAcross(const std::vector<RoadPage>& pages, std::size_t page) {
    if (page >= pages.size() || pages[page].points.empty()) {
        return {};
    }
    const RoadPage& own = pages[page];
    std::vector<Vec2> points;
    if (page > 0 && !pages[page - 1].points.empty()) {
        const RoadPage& below = pages[page - 1];
        // Page centres lie half of each height apart: with both pages 2560 high, y 1200 below
        // becomes -1360, just under this page's bottom edge at -1280.
        const Vec2 shift{0, -(below.height + own.height) * 0.5f};
        const std::size_t n = below.points.size();
        // The count is unsigned, so two is subtracted only when more points exist.
        for (std::size_t i = n > 2 ? n - 2 : 0; i < n; ++i) {
            points.push_back(below.points[i] + shift);
        }
    }
    points.insert(points.end(), own.points.begin(), own.points.end());
    if (page + 1 < pages.size() && !pages[page + 1].points.empty()) {
        const RoadPage& above = pages[page + 1];
        const Vec2 shift{0, (above.height + own.height) * 0.5f};
        for (std::size_t i = 0; i < above.points.size() && i < 2; ++i) {
            points.push_back(above.points[i] + shift);
        }
    }
    return points;
}

}  // namespace assetgen
