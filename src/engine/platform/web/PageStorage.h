// The web build's saves reach IndexedDB: the data folder is the page's memory file system mounted
// over IndexedDB (IDBFS), with a quick copy of it in localStorage for a tab closed right after a
// change (both kept by WebPlatform.js). Every crash-safe write marks the folder changed; the
// change is carried at the end of the frame that made it, or at the end of the page's task.
#pragma once

namespace engine {

class PageStorage {
  public:
    /// Makes every SafeFile::Write that succeeded mark the folder changed. Called by the page's
    /// program before its first write (nothing links this file in on its own).
    static void Install();
    /// Carries the changes made since the last call to the quick copy (at once) and to
    /// IndexedDB (started); nothing when there are none. Called after each frame.
    static void Flush();
};

}  // namespace engine
