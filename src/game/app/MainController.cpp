// The long-lived main controller: start-up of the tables, popups and user info; the back key.
#include "game/app/MainController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/TableController.h"

MB_REGISTER_COMPONENT(MainController);

void MainController::Init() {
    BaseController::Init();
    GetObject().KeepAcrossSceneChanges();
}

void MainController::InitCache() {
    instance = this;
    engine::SceneObject* tablesObject = engine::SceneObject::Find("TableController");
    auto* tables =
        tablesObject != nullptr ? tablesObject->GetComponent<TableController>() : nullptr;
    if (tables != nullptr) {
        tables->Init();
    } else {
        engine::Log::Error(
            "MainController: no TableController on a scene object \"TableController\"; the "
            "tables are not loaded");
    }
    _userInfo = std::make_unique<UserInfo>();
}

void MainController::Update() {}

void MainController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
