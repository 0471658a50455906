// Reads that store their default first, over the engine's preferences store.
#include "game/player/PlayerPrefsData.h"

#include "engine/platform/PrefsStore.h"

namespace {

// Passes typed reads and writes to the one shared preferences store, turning enum values into text
// keys with MemberName. Reads check for the key before fetching, while writes replace the value
// without looking.
engine::PrefsStore& Store() {
    return engine::PrefsStore::Instance();
}

}  // namespace

int PlayerPrefsData::GetIntData(ePlayerPrefsData e, int init) {
    return GetIntData(MemberName(e), init);
}

int PlayerPrefsData::GetIntData(std::string_view key, int init) {
    // The default counts only on the first read: if that read passes 1, a later one passing 5
    // still returns 1, because the key now exists.
    if (!Store().HasKey(key)) {
        Store().SetInt(key, init);
    }
    return Store().GetInt(key, init);
}

float PlayerPrefsData::GetFloatData(ePlayerPrefsData e, float init) {
    const std::string_view key = MemberName(e);
    if (!Store().HasKey(key)) {
        Store().SetFloat(key, init);
    }
    return Store().GetFloat(key, init);
}

std::string PlayerPrefsData::GetStringData(ePlayerPrefsData e, std::string_view init) {
    const std::string_view key = MemberName(e);
    if (!Store().HasKey(key)) {
        Store().SetString(key, init);
    }
    // The view is copied into a std::string to serve as the fallback argument, although the key
    // has normally been stored by now.
    return Store().GetString(key, std::string(init));
}

void PlayerPrefsData::SetIntData(ePlayerPrefsData e, int value) {
    SetIntData(MemberName(e), value);
}

void PlayerPrefsData::SetIntData(std::string_view key, int value) {
    Store().SetInt(key, value);
}

void PlayerPrefsData::SetFloatData(ePlayerPrefsData e, float value) {
    Store().SetFloat(MemberName(e), value);
}

void PlayerPrefsData::SetStringData(ePlayerPrefsData e, std::string_view value) {
    Store().SetString(MemberName(e), value);
}
