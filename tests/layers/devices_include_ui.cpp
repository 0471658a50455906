// Must not compile: the engine's devices (platform, audio, physics, anim) lie below its UI.
#include "engine/ui/Canvas.h"
