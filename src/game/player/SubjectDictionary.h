// A map (in insertion order) that tells its listeners about every change, and a frame task that
// waits for the next Set.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/FrameTask.h"
#include "engine/core/Log.h"
#include "engine/core/OrderedMap.h"
#include "game/player/Absent.h"
#include "game/player/SetWaiter.h"
#include "game/player/Subject.h"

// Keys and values that are null (pointer-like types) count as absent and are ignored.
template <class K, class V>
class SubjectDictionary {
  public:
    using Map = engine::OrderedMap<K, V>;

    /// An empty map; nothing is notified.
    SubjectDictionary() = default;
    /// Takes over `dictionary` (move it in to avoid a copy); nothing is notified.
    explicit SubjectDictionary(Map dictionary) : _dictionary(std::move(dictionary)) {}
    SubjectDictionary(const SubjectDictionary&) = delete;
    SubjectDictionary& operator=(const SubjectDictionary&) = delete;

    /// Listeners told the whole map after every change.
    [[nodiscard]] ListenerList<const Map&>& onNotify() { return _subject.onNotify; }

    [[nodiscard]] const Map& dictionary() const { return _dictionary; }
    /// Set(dictionary, true).
    void dictionary(Map newDictionary) { Set(std::move(newDictionary), true); }
    [[nodiscard]] int count() const { return static_cast<int>(_dictionary.size()); }

    /// The value under `key`; an absent key is the caller's error (logged, and a default value
    /// is returned).
    [[nodiscard]] const V& operator[](const K& key) const {
        if (const V* found = _dictionary.find(key)) {
            return *found;
        }
        engine::Log::Error("SubjectDictionary: no entry under the key asked for");
        static const V fallback{};
        return fallback;
    }
    /// Stores `value` under `key` (adding or replacing) and notifies; an absent key or value is
    /// ignored.
    void SetAt(const K& key, V value) {
        if (IsAbsent(key) || IsAbsent(value)) {
            return;
        }
        _dictionary.insert_or_assign(key, std::move(value));
        Notify();
    }

    /// Takes over `newDictionary`, notifies when `isNotify`, and ends a pending wait.
    void Set(Map newDictionary, bool isNotify) {
        _dictionary = std::move(newDictionary);
        if (isNotify) {
            Notify();
        }
        _waiter.Done();
    }

    /// Adds a new entry and notifies. A key already present is the caller's error: it is logged
    /// and nothing changes. An absent key is ignored.
    void Add(const K& key, V value) {
        if (IsAbsent(key)) {
            return;
        }
        if (_dictionary.contains(key)) {
            engine::Log::Error("SubjectDictionary: Add of a key that is already present");
            return;
        }
        _dictionary.insert(key, std::move(value));
        Notify();
    }
    /// Removes any entry under `key`, adds the new one (at the end) and notifies.
    void Replace(const K& key, V value) {
        if (IsAbsent(key)) {
            return;
        }
        _dictionary.erase(key);
        _dictionary.insert(key, std::move(value));
        Notify();
    }
    /// Removes the entry under `key` if there is one and notifies either way.
    void Remove(const K& key) {
        if (IsAbsent(key)) {
            return;
        }
        _dictionary.erase(key);
        Notify();
    }
    /// Empties the map and notifies.
    void Clear() {
        _dictionary.clear();
        Notify();
    }
    [[nodiscard]] bool ContainsKey(const K& key) const {
        return !IsAbsent(key) && _dictionary.contains(key);
    }

    void Notify() const { _subject.Notify(_dictionary); }

    /// As SubjectValue::WaitForSetValue: ends after the next Set (or map assignment), not after
    /// entry changes.
    engine::FrameTask WaitForSetValue(std::function<void()> action = {}) {
        return _waiter.Wait(std::move(action));
    }

  private:
    Subject<Map> _subject;
    Map _dictionary;
    SetWaiter _waiter;
};
