// Must not compile: the UI lies below the renderer that draws it.
#include "engine/render/Renderer.h"
