// Reading the battle's way points out of the scene file.
#include "BattleRoad.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {
namespace {

// Looks through direct children and gives the first with this name, or null when there is no
// children array or no match. The pointer leads into the caller's document, so it is good only
// while that document lives.
const nlohmann::json* Child(const nlohmann::json& object, const std::string& name) {
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) {
        return nullptr;
    }
    for (const nlohmann::json& child : *children) {
        if (child.is_object() && child.value("name", "") == name) {
            return &child;
        }
    }
    return nullptr;
}

// Gives nullopt unless the first two elements are numbers; further elements are ignored, so [10,
// 20, 5] reads as (10, 20).
std::optional<Vec2> PositionOf(const nlohmann::json& object) {
    const auto at = object.find("position");
    if (at == object.end() || !at->is_array() || at->size() < 2 || !(*at)[0].is_number() ||
        !(*at)[1].is_number()) {
        return std::nullopt;
    }
    return Vec2{(*at)[0].get<float>(), (*at)[1].get<float>()};
}

}  // namespace

std::optional<BattleRoad> BattleRoad::Read(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / "Scenes" / "MainScene.json";
    // Returning nullopt from here lets a failed check print its reason and leave Read in a single
    // statement.
    const auto fail = [&file](const std::string& what) {
        std::cerr << "assetgen: " << file.string() << ": " << what << "\n";
        return std::nullopt;
    };
    if (!std::filesystem::exists(file)) {
        // An asset folder of tables alone (the generator's own tests) has no battle scene: the
        // battlefields are drawn without a road then.
        return BattleRoad{};
    }
    std::ifstream in(file);
    if (!in) {
        return fail("cannot be read");
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check reports.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("roots") || !scene["roots"].is_array()) {
        return fail("is not a scene file");
    }
    const nlohmann::json* canvas = nullptr;
    // The search runs to the end, so the last root with this name is the one kept.
    for (const nlohmann::json& root : scene["roots"]) {
        if (root.is_object() && root.value("name", "") == "MainCanvas") {
            canvas = &root;
        }
    }
    const nlohmann::json* way = canvas != nullptr ? Child(*canvas, "EnemyWay") : nullptr;
    const nlohmann::json* start = canvas != nullptr ? Child(*canvas, "WayStart") : nullptr;
    if (way == nullptr || start == nullptr) {
        return fail("has no MainCanvas/EnemyWay or MainCanvas/WayStart");
    }
    BattleRoad road;
    const std::optional<Vec2> startAt = PositionOf(*start);
    if (!startAt) {
        return fail("MainCanvas/WayStart has no position");
    }
    road.start = *startAt;
    // The array's order becomes the walking order. A missing children entry reads as an empty list
    // and is caught by the size check below.
    for (const nlohmann::json& point : way->value("children", nlohmann::json::array())) {
        const std::optional<Vec2> at = PositionOf(point);
        if (!at) {
            return fail("MainCanvas/EnemyWay/" + point.value("name", "?") + " has no position");
        }
        road.loop.push_back(*at);
    }
    // An empty loop already means that there is no scene file, so a scene without enough points
    // has to fail here instead of passing for that case.
    if (road.loop.size() < 2) {
        return fail("MainCanvas/EnemyWay holds fewer than two way points");
    }
    return road;
}

}  // namespace assetgen
