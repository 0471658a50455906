// A list that tells its listeners about every change (adds, removals, element writes, a new
// list), and a frame task that waits for the next Set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Log.h"
#include "game/player/Absent.h"
#include "game/player/SetWaiter.h"
#include "game/player/Subject.h"

// Element values that are null (pointer-like T) count as absent and are ignored, as the
// operations below say; for plain values nothing is absent.
template <class T>
class SubjectList {
  public:
    using List = std::vector<T>;

    /// An empty list; nothing is notified.
    SubjectList() = default;
    /// Takes over `list` (move it in to avoid a copy); nothing is notified.
    explicit SubjectList(List list) : _list(std::move(list)) {}
    SubjectList(const SubjectList&) = delete;
    SubjectList& operator=(const SubjectList&) = delete;

    /// Listeners told the whole list after every change.
    [[nodiscard]] ListenerList<const List&>& onNotify() { return _subject.onNotify; }

    [[nodiscard]] const List& list() const { return _list; }
    /// Set(list, true).
    void list(List newList) { Set(std::move(newList), true); }
    [[nodiscard]] int count() const { return static_cast<int>(_list.size()); }

    /// Element `index`; an index outside the list is the caller's error (logged, and a
    /// default value is returned).
    [[nodiscard]] const T& operator[](int index) const {
        if (index < 0 || index >= count()) {
            engine::Log::Error("SubjectList: index " + std::to_string(index) +
                               " is outside a list of " + std::to_string(count()));
            static const T fallback{};
            return fallback;
        }
        return _list[static_cast<std::size_t>(index)];
    }
    /// Replaces element `index` and notifies; an absent value or an index outside the list
    /// (logged) changes nothing.
    void SetAt(int index, T value) {
        if (IsAbsent(value)) {
            return;
        }
        if (index < 0 || index >= count()) {
            engine::Log::Error("SubjectList: cannot write index " + std::to_string(index) +
                               " of a list of " + std::to_string(count()));
            return;
        }
        _list[static_cast<std::size_t>(index)] = std::move(value);
        Notify();
    }

    /// Takes over `newList`, notifies when `isNotify`, and ends a pending wait.
    void Set(List newList, bool isNotify) {
        _list = std::move(newList);
        if (isNotify) {
            Notify();
        }
        _waiter.Done();
    }
    /// Writes `value` at `index` (inserting before the element there; an index past the end
    /// appends, a negative one inserts at the front), notifies when `isNotify`, ends a wait.
    void Insert(int index, T value, bool isNotify) {
        const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, count()));
        _list.insert(_list.begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
        if (isNotify) {
            Notify();
        }
        _waiter.Done();
    }

    /// Appends and notifies; an absent value is ignored.
    void Add(T value) {
        if (IsAbsent(value)) {
            return;
        }
        _list.push_back(std::move(value));
        Notify();
    }
    /// Appends every value and notifies once.
    void AddRange(const List& values) {
        _list.insert(_list.end(), values.begin(), values.end());
        Notify();
    }
    /// Removes the first equal element (if any) and notifies, also when nothing was removed.
    void Remove(const T& value) {
        if (IsAbsent(value)) {
            return;
        }
        const auto found = std::find(_list.begin(), _list.end(), value);
        if (found != _list.end()) {
            _list.erase(found);
        }
        Notify();
    }
    /// Removes element `index` and notifies; an index outside the list does nothing.
    void RemoveAt(int index) {
        if (index < 0 || index >= count()) {
            return;
        }
        _list.erase(_list.begin() + index);
        Notify();
    }
    /// Empties the list and notifies.
    void Clear() {
        _list.clear();
        Notify();
    }
    [[nodiscard]] bool Contains(const T& value) const {
        return !IsAbsent(value) && std::find(_list.begin(), _list.end(), value) != _list.end();
    }

    void Notify() const { _subject.Notify(_list); }

    /// As SubjectValue::WaitForSetValue: ends after the next Set (or list assignment), not after
    /// element changes.
    engine::FrameTask WaitForSetValue(std::function<void()> action = {}) {
        return _waiter.Wait(std::move(action));
    }

  private:
    Subject<List> _subject;
    List _list;
    SetWaiter _waiter;
};
