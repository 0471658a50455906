// The marker component of the battle HUD's top bar.
#include "game/battle/TopUI.h"

#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(TopUI);
