// Counting a battle scene's objects, components and the grid's pools.
#include "game/battle/bot/BattleCensus.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/battle/MyTankController.h"

namespace {

// Walks every loaded scene from its roots down through the transform children, adding each object
// and its components to one census, then adds the sizes of the grid's own lists. The census is
// passed down the recursion by reference, so it has to start zeroed. Nothing here changes a scene.
void CountTree(const engine::SceneObject& object, BattleCensus& census) {
    ++census.sceneObjects;
    census.components += object.Components().size();
    const engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        CountTree(transform.GetChild(i)->GetObject(), census);
    }
}

}  // namespace

BattleCensus BattleCensus::Take(const engine::Engine& engine) {
    BattleCensus census;
    for (const engine::Scene* scene : engine.LoadedScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            CountTree(*scene->GetRoot(i), census);
        }
    }
    // Without a grid the three grid figures keep their initial 0.
    if (const MyTankController* grid = MyTankController::instance) {
        census.tankRecords = grid->tankRecordCount();
        census.laserMovers = grid->laserMoverList.size();
        // ChildCount takes direct children only, so objects nested inside a bullet raise
        // sceneObjects but not this figure.
        census.pooledBullets = grid->bulletArea != nullptr ? grid->bulletArea->ChildCount() : 0;
    }
    return census;
}

std::string BattleCensus::ToString() const {
    return "objects " + std::to_string(sceneObjects) + ", components " +
           std::to_string(components) + ", tank records " + std::to_string(tankRecords) +
           ", laser movers " + std::to_string(laserMovers) + ", pooled bullets " +
           std::to_string(pooledBullets);
}
