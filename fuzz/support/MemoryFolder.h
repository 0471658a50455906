// A scratch folder in memory for the fuzz targets that read and write real files (tmpfs, so that
// an fsync or a rename costs no disk time and a target runs thousands of inputs a second). The
// files go through the same calls as on the phone's storage, so nothing the targets check is
// skipped.
#pragma once

#include <string>

#include "support/ScratchFolder.h"

namespace fuzz {

class MemoryFolder : public mb_support::ScratchFolder {
  public:
    /// A new empty folder named after `name`; removed with the object.
    explicit MemoryFolder(const std::string& name)
        : ScratchFolder("mb-fuzz-" + name, Place::Memory) {}
};

}  // namespace fuzz
