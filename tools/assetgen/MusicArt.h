// The music: short loops for the intro, the world map and each chapter's battles, composed
// from chords, a bass line, an arpeggio, a melody and drums, and rendered so the end flows
// into the start.
#pragma once

#include <string_view>

#include "SoundBuffer.h"

namespace assetgen {

class MusicArt {
  public:
    /// Track `name` ("Intro", "World", "Phase1", "Phase2", "Phase3"; other names get a track
    /// of their own made from the name). The buffer loops seamlessly.
    [[nodiscard]] static SoundBuffer Track(std::string_view name);
};

}  // namespace assetgen
