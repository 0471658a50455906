// Must not compile: the game's data and player records do not see the game above them.
#include "game/app/MainController.h"
