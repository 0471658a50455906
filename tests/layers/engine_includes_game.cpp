// Must not compile: the engine never sees a game header.
#include "game/data/ConstValue.h"
