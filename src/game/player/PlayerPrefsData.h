// The typed gateway to the player's settings and stage stars in the preferences store: a read
// of a missing key first stores the default it was given.
#pragma once

#include <string>
#include <string_view>

#include "game/player/ePlayerPrefsData.h"

class PlayerPrefsData {
  public:
    /// The int under `e`'s member name; when missing, `init` is stored first and returned.
    static int GetIntData(ePlayerPrefsData e, int init);
    /// The same for an arbitrary key (the shop's "ShopDailySlot{0}" entries).
    static int GetIntData(std::string_view key, int init);
    static float GetFloatData(ePlayerPrefsData e, float init);
    static std::string GetStringData(ePlayerPrefsData e, std::string_view init);

    static void SetIntData(ePlayerPrefsData e, int value);
    static void SetIntData(std::string_view key, int value);
    static void SetFloatData(ePlayerPrefsData e, float value);
    static void SetStringData(ePlayerPrefsData e, std::string_view value);
};
