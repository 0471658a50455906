// What the page's canvas shows, for the page's script and the browser test: frames shown so far
// and, on request, a census of the last frame's pixels (read back before the browser shows it,
// since a WebGL canvas keeps nothing afterwards).
#pragma once

namespace engine {

class PagePicture {
  public:
    /// Called by the window after each frame is drawn, with the drawable's size.
    static void Sample(int width, int height);
};

}  // namespace engine
