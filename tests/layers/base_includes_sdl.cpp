// Must not compile: the engine base (core, text, resources, scene) does not see SDL.
#include <SDL.h>
