// The page marker's registration, so page templates can carry it.
#include "game/screens/WorldMapPage.h"

#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(WorldMapPage);
