// Must not compile: the engine base does not see the engine above it (render, ui, platform...).
#include "engine/ui/Canvas.h"
