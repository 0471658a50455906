// The long-lived main controller: start-up of the tables, popups and user info; the back key.
#include "game/app/MainController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/LeaderboardController.h"
#include "game/app/SceneController.h"
#include "game/data/TableController.h"
#include "game/player/SaveNotices.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Warning.h"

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
    engine::SceneObject* popupObject = engine::SceneObject::Find("PopupCanvas");
    auto* popups = popupObject != nullptr ? popupObject->GetComponent<PopupController>() : nullptr;
    if (popups != nullptr) {
        popups->Init();
    } else {
        engine::Log::Error(
            "MainController: no PopupController on a scene object \"PopupCanvas\"; no popup "
            "can open");
    }
    _userInfo = std::make_unique<UserInfo>();
    LeaderboardController::clearedStage = [] {
        return instance != nullptr && instance->userInfo() != nullptr
                   ? instance->userInfo()->clearedStage()
                   : 0;
    };
}

void MainController::ShowSaveNotice() {
    if (!SaveNotices::Waiting()) {
        return;  // asking for the popup would make it
    }
    PopupController* popups = PopupController::instance;
    auto* warning = popups != nullptr ? popups->GetPopup<Popup_Warning>(E_POPUP::Warning) : nullptr;
    if (warning == nullptr || warning->IsPlaying()) {
        return;  // the notice waits for the popup
    }
    if (const std::optional<SaveNotice> notice = SaveNotices::Take()) {
        const TableController* tables = TableController::instance;
        warning->OpenPopup();
        warning->ShowMsg(notice->Text(tables != nullptr ? tables->dataTable : nullptr), {},
                         kSaveNoticeSeconds);
    }
}

void MainController::Update() {
    ShowSaveNotice();
    if (!engine::Input::BackKeyDown()) {
        return;
    }
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        return;
    }
    const ConstValue::SCENENAME scene = SceneController::Instance()->curScene;
    if (scene != ConstValue::SCENENAME::WorldScene) {
        if (popups->IsPopupOpen()) {
            popups->CurPopupOpen()->ClosePopup(true);
        } else if (scene == ConstValue::SCENENAME::IntroScene) {
            // The title screen is where a player leaves the app: back asks to quit, as on the
            // world map (in a battle it does nothing; the pause button is there).
            if (PopupBase* quit = popups->GetPopup<PopupBase>(E_POPUP::Quit)) {
                quit->OpenPopup();
            }
        }
        return;
    }
    // On the world map the inventory and the shop are pages rather than dialogs: the back key
    // passes over them and asks whether to quit.
    for (const PopupBase* open : popups->GetOpenPopupList()) {
        if (open->GetPopupType() != E_POPUP::Inven && open->GetPopupType() != E_POPUP::Shop) {
            popups->CurPopupOpen()->ClosePopup(true);
            return;
        }
    }
    if (PopupBase* quit = popups->GetPopup<PopupBase>(E_POPUP::Quit)) {
        quit->OpenPopup();
    }
}

void MainController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
