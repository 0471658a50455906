// Building tab rows from a template or from the group's own settings.
#include "game/ui/CommonTabGroup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

// Builds toggle tabs under a group object in one of two ways. Attach instantiates a template once
// per name and wires each toggle to a callback; Refresh works from tabCount and tabName, reusing
// the children already there and connecting no callback. Both put the toggles in the group
// object's ToggleGroup and write labels through SetChildTexts, which looks at direct children
// only.
template <class T>
T* Ensure(engine::SceneObject& object) {
    T* found = object.GetComponent<T>();
    return found != nullptr ? found : object.AddComponent<T>();
}

// Reads the template's description rather than a live object, so the check needs no instance; a
// component without a type is passed over.
bool HasText(const engine::ObjectDesc& desc) {
    for (const engine::ComponentDesc& component : desc.components) {
        if (component.type != nullptr && component.type->name == "Text") {
            return true;
        }
    }
    return false;
}

/// Sets the text of every direct child of `tab` that has one; false when none has.
bool SetChildTexts(engine::SceneObject& tab, const std::string& text) {
    bool any = false;
    const engine::Transform& t = tab.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        if (auto* label = t.GetChild(i)->GetObject().GetComponent<engine::Text>()) {
            label->SetText(text);
            any = true;
        }
    }
    return any;
}

}  // namespace

CommonTabGroup* CommonTabGroup::Attach(
    engine::SceneObject* InGroupParent,
    const std::shared_ptr<const engine::ObjectTemplate>& InTabButtonTemplate,
    engine::Action<int> callback, engine::Vec2 tabSize, engine::Vec2 spacing, bool bHorizontal,
    const std::vector<std::string>& InTabNames) {
    if (InGroupParent == nullptr || InTabButtonTemplate == nullptr) {
        engine::Log::Warning("CommonTabGroup: a tab row needs a group and a tab template");
        return nullptr;
    }
    // Checked before the group is touched, so a refused template leaves no grid or toggle group
    // behind. Only the root's direct children count, the same ones SetChildTexts will write to.
    bool templateHasText = false;
    for (const engine::ObjectDesc& child : InTabButtonTemplate->Root().children) {
        templateHasText = templateHasText || HasText(child);
    }
    if (!templateHasText) {
        engine::Log::Warning("CommonTabGroup: the tab template '" + InTabButtonTemplate->File() +
                             "' has no child with a text");
        return nullptr;
    }

    auto* grid = Ensure<engine::GridLayout>(*InGroupParent);
    grid->SetCellSize(tabSize);
    grid->SetSpacing(spacing);
    grid->SetStartAxis(bHorizontal ? engine::GridAxis::Horizontal : engine::GridAxis::Vertical);
    auto* toggles = Ensure<engine::ToggleGroup>(*InGroupParent);

    for (std::size_t i = 0; i < InTabNames.size(); ++i) {
        engine::SceneObject* tab = InTabButtonTemplate->Instantiate(&InGroupParent->GetTransform());
        if (tab == nullptr) {
            // A failed instance is skipped without shifting the rest: if the second of three
            // fails, the other tabs still report 0 and 2.
            continue;
        }
        Ensure<engine::Image>(*tab);
        auto* toggle = Ensure<engine::Toggle>(*tab);
        SetChildTexts(*tab, InTabNames[i]);
        toggle->SetGroup(toggles);
        // The bool is dropped, so switching off calls back too: if tab 0 goes off as tab 2 goes
        // on, the callback gets both indices. The lambda holds its own copy of callback, which
        // outlives this call.
        toggle->onValueChanged.Connect(
            *tab, [callback, index = static_cast<int>(i)](bool) { callback(index); });
    }
    return Ensure<CommonTabGroup>(*InGroupParent);
}

void CommonTabGroup::Refresh() {
    engine::SceneObject& group = GetObject();
    auto* toggles = Ensure<engine::ToggleGroup>(group);
    engine::Transform& t = group.GetTransform();
    for (int index = 0; index < tabCount; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        // With tabCount 3 and one child, slot 0 is reused and slots 1 and 2 are made. Children
        // past tabCount are left as they are.
        if (slot >= t.ChildCount()) {
            engine::SceneObject* made = engine::SceneObject::Create("tab", &t);
            made->AddComponent<engine::LayoutRect>();
            made->AddComponent<engine::Image>();
            made->AddComponent<engine::Toggle>();
        }
        engine::SceneObject& tab = t.GetChild(slot)->GetObject();
        tab.SetName("tab_" + std::to_string(index + 1));
        if (tab.GetTransform().ChildCount() == 0) {
            engine::SceneObject* label = engine::SceneObject::Create("text", &tab.GetTransform());
            label->AddComponent<engine::LayoutRect>();
            label->AddComponent<engine::Text>();
        }
        // A tab beyond the end of tabName gets an empty text, which clears a label left from
        // earlier.
        SetChildTexts(tab, slot < tabName.size() ? tabName[slot] : std::string());
        Ensure<engine::Toggle>(tab)->SetGroup(toggles);
    }
}

void CommonTabGroup::DescribeFields(engine::ComponentFields<CommonTabGroup>& fields) {
    fields.Add("tabCount", &CommonTabGroup::tabCount)
        .Add("tabName", &CommonTabGroup::tabName)
        .Add("beforeTabCount", &CommonTabGroup::beforeTabCount)
        .Add("beforeTabName", &CommonTabGroup::beforeTabName);
}

MB_REGISTER_COMPONENT(CommonTabGroup, &CommonTabGroup::DescribeFields);
