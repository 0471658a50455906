// A builder for a row (or column) of toggle tabs in a grid: from a tab template and names, or
// from the counts and names set on the group.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ObjectTemplate;
class SceneObject;
template <class T>
class ComponentFields;
}  // namespace engine

class CommonTabGroup : public engine::Component {
  public:
    std::int32_t tabCount = 0;
    std::vector<std::string> tabName;
    std::int32_t beforeTabCount = 0;         // not read
    std::vector<std::string> beforeTabName;  // not read

    /// Lays out `InGroupParent` as a grid of `tabSize` cells `spacing` apart (rows first when
    /// `bHorizontal`) and adds one tab per name from `InTabButtonTemplate`: its text children
    /// show the name, its toggle joins the group's toggle group, and any change of it calls
    /// `callback` with the tab's index. nullptr (nothing built) when an object is missing or the
    /// template has no direct child with a text. The tabs live under the group.
    static CommonTabGroup* Attach(
        engine::SceneObject* InGroupParent,
        const std::shared_ptr<const engine::ObjectTemplate>& InTabButtonTemplate,
        engine::Action<int> callback, engine::Vec2 tabSize, engine::Vec2 spacing, bool bHorizontal,
        const std::vector<std::string>& InTabNames);
    /// Makes the group hold `tabCount` tabs named "tab_1", "tab_2", ... (adding tabs with an
    /// image and a toggle when there are fewer), each showing its entry of `tabName` and in the
    /// group's toggle group.
    void Refresh();

    static void DescribeFields(engine::ComponentFields<CommonTabGroup>& fields);
};
