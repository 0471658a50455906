// A value that tells its listeners every time it is set (the wallet's gold, gems, fuel and fuel
// clock), and a frame task that waits for the next assignment.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/FrameTask.h"
#include "game/player/SetWaiter.h"
#include "game/player/Subject.h"

template <class T>
class SubjectValue {
  public:
    /// Holds the default of T; nothing is notified.
    SubjectValue() = default;
    /// Holds `value`; nothing is notified.
    explicit SubjectValue(T value) : _value(std::move(value)) {}
    // Listeners are registered with one object; a copy would split them.
    SubjectValue(const SubjectValue&) = delete;
    SubjectValue& operator=(const SubjectValue&) = delete;

    /// Listeners told the new value on every Set with notification.
    [[nodiscard]] ListenerList<const T&>& onNotify() { return _subject.onNotify; }
    /// Listeners told (old, new) on every Set with notification, after the onNotify ones.
    [[nodiscard]] ListenerList<const T&, const T&>& onNotifyDelta() {
        return _subject.onNotifyDelta;
    }

    [[nodiscard]] const T& value() const { return _value; }
    /// Set(value, true).
    void value(T newValue) { Set(std::move(newValue), true); }

    /// Stores `newValue`; when `isNotify`, tells the listeners even if the value is unchanged.
    /// Ends a pending WaitForSetValue in every case.
    void Set(T newValue, bool isNotify) {
        T last = std::exchange(_value, std::move(newValue));
        if (isNotify) {
            // A copy, so a listener that sets the value again cannot change what later
            // listeners of this round are told.
            const T current = _value;
            _subject.Notify(current);
            _subject.Notify(last, current);
        }
        _waiter.Done();
    }

    /// A frame task that calls `action` (when given) and then ends in the first frame after the
    /// next Set. The task refers to this object: whoever starts it stops it before this object
    /// goes away.
    engine::FrameTask WaitForSetValue(std::function<void()> action = {}) {
        return _waiter.Wait(std::move(action));
    }

  private:
    Subject<T> _subject;
    T _value{};
    SetWaiter _waiter;
};
