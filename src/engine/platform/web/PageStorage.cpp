// The web build's data folder lives in the page's memory file system, mounted over IndexedDB
// (IDBFS) by WebPlatform.js before the program starts. A successful crash-safe write marks the
// folder changed; at the end of the frame (Flush) or of the page's task, whichever comes first,
// the page's script numbers the new state, writes the whole folder into its quick copy in
// localStorage (synchronous: it survives the tab being closed at once) and starts the sync to
// IndexedDB. Changes are carried per frame, not per write, so a save journal's commit (journal,
// records, journal removed) reaches storage as one state.
#include <emscripten/emscripten.h>

#include "engine/platform/web/PageStorage.h"

#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

bool changed = false;

void MarkChanged(const std::filesystem::path& /*file*/) {
    changed = true;
    // clang-format off
    EM_ASM({
        if (typeof Module.mbSavesChanged === 'function') {
            Module.mbSavesChanged();
        }
    });
    // clang-format on
}

}  // namespace

void PageStorage::Install() {
    SafeFile::SetAfterWrite(&MarkChanged);
}

void PageStorage::Flush() {
    if (!changed) {
        return;
    }
    changed = false;
    // clang-format off
    EM_ASM({
        if (typeof Module.mbFlushSaves === 'function') {
            Module.mbFlushSaves();
        }
    });
    // clang-format on
}

}  // namespace engine
