// The marker component of the battle HUD's top bar; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class TopUI : public engine::Component {};
