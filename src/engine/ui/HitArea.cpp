// Registration of invisible hit areas.
#include "engine/ui/HitArea.h"

namespace engine {

void HitArea::DescribeFields(ComponentFields<HitArea>& fields) {
    DescribeGraphicFields(fields);
}

MB_REGISTER_COMPONENT(HitArea, &HitArea::DescribeFields);

}  // namespace engine
