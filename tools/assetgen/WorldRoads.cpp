#include "WorldRoads.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {

std::vector<std::vector<Vec2>> ReadWorldRoads(const std::filesystem::path& assets) {
    const std::filesystem::path file = assets / "Templates" / "WorldMapItem.json";
    std::ifstream in(file);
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
        std::vector<Vec2>& road = roads.emplace_back();
        for (const nlohmann::json& slot : group.value("children", nlohmann::json::array())) {
            const nlohmann::json at = slot.value("position", nlohmann::json::array({0, 0, 0}));
            road.push_back({at[0].get<float>(), at[1].get<float>()});
        }
    }
    return roads;
}

}  // namespace assetgen
