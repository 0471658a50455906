// Dressing a tank holder for its merge level.
#include "game/combat/TankRankLook.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/ui/Utils.h"

// Turns the merge level into the badge number and uses it to look up one sprite for each of two
// child images. Merge level 0 gives 1 and hides both, while merge level 2 gives 3 and asks for
// "tank_rank_frame_3" and "tank_rank_marks_3".
void TankRankLook::Show(engine::Transform& holder, int mergeLv) {
    const int level = mergeLv + 1;  // as the badge reads
    const struct {
        const char* child;
        const char* sprite;
    } parts[] = {{"RankFrame", "tank_rank_frame_"}, {"RankMarks", "tank_rank_marks_"}};
    for (const auto& part : parts) {
        engine::Transform* child = holder.Find(part.child);
        auto* image = child != nullptr ? child->GetObject().GetComponent<engine::Image>() : nullptr;
        if (image == nullptr) {
            continue;
        }
        auto sprite = level >= 2 ? CustomUtils::Utils::GetImageInAtlas(
                                       "TanksAtlas", part.sprite + std::to_string(level))
                                 : nullptr;
        const bool shown = sprite != nullptr;
        if (shown) {
            image->SetSprite(std::move(sprite));
        }
        // Each child is switched by its own sprite, so one may show while the other stays hidden.
        child->GetObject().SetActive(shown);
    }
}
