// The cannon tank class, registered so that data may name it.
#include "game/combat/CannonTank.h"

#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(CannonTank);
