// The interface text of a LocalizeKey, fetched on its first frame update.
#include "game/data/LocalizeKey.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/data/TableController.h"

MB_REGISTER_COMPONENT(LocalizeKey, [](engine::ComponentFields<LocalizeKey>& f) {
    f.Add("key", &LocalizeKey::key)
        .Add("isUpper", &LocalizeKey::isUpper)
        .Add("text", &LocalizeKey::text);
});

// Works byte by byte on its own copy. Bytes of multi-byte UTF-8 characters lie outside a to z, so
// they pass through intact.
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
    // Set before the tables are checked, so a failed fetch is logged once and not retried on later
    // frames. IsSet is then true while ShownText stays empty.
    isSetText = true;
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        engine::Log::Error("LocalizeKey on '" + GetObject().Path() +
                           "': the tables are not loaded, so no text is shown");
        return;
    }
    std::string found = TableController::instance->dataTable->GetText(key);
    // Stored before the widget is looked up, so ShownText reports the text even when this object
    // has no widget to show it.
    _shownText = isUpper ? ToUpperText(std::move(found)) : std::move(found);
    if (auto* widget = GetObject().GetComponent<engine::Text>()) {
        widget->SetText(_shownText);
    } else {
        engine::Log::Warning("LocalizeKey on '" + GetObject().Path() +
                             "': no text widget to show '" + _shownText + "' in");
    }
}
