// A marker component for the world map's page objects; it has no behaviour.
#pragma once

#include "engine/core/Component.h"

class WorldMapPage : public engine::Component {};
