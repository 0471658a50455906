// A preferences-store entry that tells its listeners when it is written: SubjectPrefsInt,
// SubjectPrefsFloat and SubjectPrefsString.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/platform/PrefsStore.h"
#include "game/player/Subject.h"

template <class T>
class SubjectPrefs {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>,
                  "the preferences store holds int, float and string values");

  public:
    /// An entry under `key` that reads as `defaultValue` while the store has none.
    SubjectPrefs(std::string key, T defaultValue)
        : _key(std::move(key)), _defaultValue(std::move(defaultValue)) {}
    SubjectPrefs(const SubjectPrefs&) = delete;
    SubjectPrefs& operator=(const SubjectPrefs&) = delete;

    /// Where onNotify listeners register; they are told every written value.
    [[nodiscard]] Subject<T>& subject() { return _subject; }

    /// The stored value, or the default when the store has none (nothing is written by a read).
    [[nodiscard]] T value() const {
        const engine::PrefsStore& store = engine::PrefsStore::Instance();
        if constexpr (std::is_same_v<T, int>) {
            return store.GetInt(_key, _defaultValue);
        } else if constexpr (std::is_same_v<T, float>) {
            return store.GetFloat(_key, _defaultValue);
        } else {
            return store.GetString(_key, _defaultValue);
        }
    }
    /// Stores `newValue` under the key, then tells the onNotify listeners (not the delta ones).
    void value(const T& newValue) {
        engine::PrefsStore& store = engine::PrefsStore::Instance();
        if constexpr (std::is_same_v<T, int>) {
            store.SetInt(_key, newValue);
        } else if constexpr (std::is_same_v<T, float>) {
            store.SetFloat(_key, newValue);
        } else {
            store.SetString(_key, newValue);
        }
        _subject.Notify(newValue);
    }

    [[nodiscard]] const std::string& key() const { return _key; }

  private:
    Subject<T> _subject;
    std::string _key;
    T _defaultValue;
};

using SubjectPrefsInt = SubjectPrefs<int>;
using SubjectPrefsFloat = SubjectPrefs<float>;
using SubjectPrefsString = SubjectPrefs<std::string>;
