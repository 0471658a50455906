// The keys of the player's settings and stage stars in the preferences store; each entry's key
// text is exactly its member name.
#pragma once

#include <string_view>

enum class ePlayerPrefsData {
    BMG_Volume = 0,
    BGM_Mute = 1,
    Effect_Volume = 2,
    Effect_Mute = 3,
    STAGE_CLEAR = 4,
    Contrast = 5,
    Saturation = 6,
    GraphicMode = 7,
    Balance = 8,
    Redgem = 9,
    Tutorial = 10,
};

/// The member name of `key` ("BMG_Volume", "STAGE_CLEAR", ...); the empty text for a value
/// that is not a member.
[[nodiscard]] constexpr std::string_view MemberName(ePlayerPrefsData key) {
    switch (key) {
        case ePlayerPrefsData::BMG_Volume:
            return "BMG_Volume";
        case ePlayerPrefsData::BGM_Mute:
            return "BGM_Mute";
        case ePlayerPrefsData::Effect_Volume:
            return "Effect_Volume";
        case ePlayerPrefsData::Effect_Mute:
            return "Effect_Mute";
        case ePlayerPrefsData::STAGE_CLEAR:
            return "STAGE_CLEAR";
        case ePlayerPrefsData::Contrast:
            return "Contrast";
        case ePlayerPrefsData::Saturation:
            return "Saturation";
        case ePlayerPrefsData::GraphicMode:
            return "GraphicMode";
        case ePlayerPrefsData::Balance:
            return "Balance";
        case ePlayerPrefsData::Redgem:
            return "Redgem";
        case ePlayerPrefsData::Tutorial:
            return "Tutorial";
    }
    return {};
}
