// Subjects: listener lists that observable values notify. Subject<> is an event without
// arguments, Subject<T> tells a current value (and, separately, a last and a current value),
// Subject<T1, T2> is an event with two arguments.
#pragma once

#include "game/player/ListenerList.h"

template <class... T>
class Subject;

template <>
class Subject<> {
  public:
    ListenerList<> onEvent;

    void Notify() const { onEvent.Notify(); }
    /// Removes every onEvent listener.
    void Clear() { onEvent.Clear(); }
};

template <class T>
class Subject<T> {
  public:
    ListenerList<const T&> onNotify;
    ListenerList<const T&, const T&> onNotifyDelta;

    /// Calls the onNotify listeners with `current`.
    void Notify(const T& current) const { onNotify.Notify(current); }
    /// Calls the onNotifyDelta listeners with (`last`, `current`).
    void Notify(const T& last, const T& current) const { onNotifyDelta.Notify(last, current); }
    /// Removes every onNotify listener; the onNotifyDelta listeners stay registered.
    void Clear() { onNotify.Clear(); }
};

template <class T1, class T2>
class Subject<T1, T2> {
  public:
    ListenerList<const T1&, const T2&> onEvent;

    void Notify(const T1& t, const T2& k) const { onEvent.Notify(t, k); }
    void Clear() { onEvent.Clear(); }
};
