// Every fuzz target starts with the component types registered, as the program does.
#include "game/app/GameComponents.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    RegisterGameComponents();
    return 0;
}
