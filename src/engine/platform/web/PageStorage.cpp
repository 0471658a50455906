// The web build's data folder lives in the page's memory file system, mounted over IndexedDB
// (IDBFS) by WebPlatform.js before the program starts. Every crash-safe write that succeeded is
// carried to IndexedDB at once (FS.syncfs), so a tab closed right after a purchase still has it
// when the page is opened again. The syncs queue in the page's script: one runs at a time and
// the writes made meanwhile go with the next.
#include <emscripten/emscripten.h>

#include "engine/platform/web/PageStorage.h"

#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

void SyncToIndexedDb(const std::filesystem::path& /*file*/) {
    // clang-format off
    EM_ASM({
        if (typeof Module.mbSyncSaves === 'function') {
            Module.mbSyncSaves();
        }
    });
    // clang-format on
}

}  // namespace

void PageStorage::Install() {
    SafeFile::SetAfterWrite(&SyncToIndexedDb);
}
}  // namespace engine
