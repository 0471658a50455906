// The interface text of a LocalizeKey, fetched on its first frame update.
#include "game/data/LocalizeKey.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/TableController.h"

MB_REGISTER_COMPONENT(LocalizeKey, [](engine::ComponentFields<LocalizeKey>& f) {
    f.Add("key", &LocalizeKey::key).Add("isUpper", &LocalizeKey::isUpper);
});

std::string ToUpperText(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

void LocalizeKey::Update() {
    if (isSetText) {
        return;
    }
    isSetText = true;
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        engine::Log::Error("LocalizeKey on '" + GetObject().Path() +
                           "': the tables are not loaded, so no text is shown");
        return;
    }
    std::string text = TableController::instance->dataTable->GetText(key);
    _shownText = isUpper ? ToUpperText(std::move(text)) : std::move(text);
}
