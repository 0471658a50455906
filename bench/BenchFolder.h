// A fresh temporary folder for one benchmark's files, removed with everything in it afterwards.
#pragma once

#include "support/ScratchFolder.h"

class BenchFolder : public mb_support::ScratchFolder {
  public:
    BenchFolder() : ScratchFolder("mb-bench") {}
};
