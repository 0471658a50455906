// A scratch folder in memory for the fuzz targets that read and write real files (tmpfs, so that
// an fsync or a rename costs no disk time and a target runs thousands of inputs a second). The
// files go through the same calls as on the phone's storage, so nothing the targets check is
// skipped. A fuzzer stops without running destructors (a time limit, Ctrl-C, a crash), so the
// folder is removed by a watcher when the process ends: a target makes one per process and
// reuses it for every input.
#pragma once

#include <string>

#include "support/ScratchFolder.h"

namespace fuzz {

class MemoryFolder : public mb_support::ScratchFolder {
  public:
    /// A new empty folder named after `name`; removed with the object or when the process
    /// ends, whichever comes first.
    explicit MemoryFolder(const std::string& name)
        : ScratchFolder("mb-fuzz-" + name, Place::Memory) {
        RemoveWhenProcessEnds();
    }
};

}  // namespace fuzz
