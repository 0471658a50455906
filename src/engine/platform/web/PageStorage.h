// The web build's saves reach IndexedDB: the data folder is the page's memory file system mounted
// over IndexedDB (IDBFS, by WebPlatform.js), and every crash-safe write is carried over at once.
#pragma once

namespace engine {

class PageStorage {
  public:
    /// Makes every SafeFile::Write that succeeded start a sync to IndexedDB. Called by the page's
    /// program before its first write (nothing links this file in on its own).
    static void Install();
};

}  // namespace engine
