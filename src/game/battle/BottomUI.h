// The marker component of the battle HUD's bottom bar; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class BottomUI : public engine::Component {};
