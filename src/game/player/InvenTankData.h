// One tank kind in the player's inventory: owned or not, its upgrade level and its pieces.
#pragma once

#include <tuple>

#include "engine/text/JsonRecord.h"

struct InvenTankData {
    int tableIndex = 0;  // the tank kind (key of the tank table)
    bool isGain = false;
    int level = 0;        // upgrade level, from 1
    int remainPiece = 0;  // held and not yet spent
    int totalPiece = 0;   // gained in total, never reduced

    static constexpr auto JsonFields() {
        return std::make_tuple(engine::JsonField("tableIndex", &InvenTankData::tableIndex),
                               engine::JsonField("isGain", &InvenTankData::isGain),
                               engine::JsonField("level", &InvenTankData::level),
                               engine::JsonField("remainPiece", &InvenTankData::remainPiece),
                               engine::JsonField("totalPiece", &InvenTankData::totalPiece));
    }

    friend bool operator==(const InvenTankData&, const InvenTankData&) = default;
};
