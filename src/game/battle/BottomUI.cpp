// The marker component of the battle HUD's bottom bar.
#include "game/battle/BottomUI.h"

#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(BottomUI);
