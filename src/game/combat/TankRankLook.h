// The merge level worn on a tank holder: the frame behind the tank ("RankFrame") and the marks
// over its lower edge ("RankMarks"), sprites of the tanks' atlas. A new tank wears neither.
#pragma once

namespace engine {
class Transform;
}

class TankRankLook {
  public:
    /// Shows the look of merge level `mergeLv` (0 for a new tank) on `holder`; a holder
    /// without the two images is left as it is.
    static void Show(engine::Transform& holder, int mergeLv);
};
