// A tank class that behaves exactly as the plain tank; kept so that data may name it.
#pragma once

#include "game/combat/MyTank.h"

class CannonTank : public MyTank {};
