// An ordered list of listeners that an observable value calls when it changes; a callable may be
// registered more than once and is then called once per registration.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"

// Design: C++ callables cannot be compared, so each registration carries a ListenerKey that
// says which callable it is. A member function registered as (object, &Class::Method) and a
// plain function are keyed by what they are, so adding the same one twice gives two
// registrations with one key and removing it takes out one of them, newest first. A lambda
// gets a fresh key from Add, which the caller keeps to remove it. The registrations are
// connections of one engine::Signal, so they follow its rule while a notification runs: one
// removed is not called afterwards in that notification, one added is first called by the
// next. A method of a scene object or component (anything with an engine Lifetime) is
// registered for as long as its object lives: once it is freed the registration is gone.

/// Which callable a listener registration stands for.
class ListenerKey {
  public:
    ListenerKey() = default;

    /// A key no other call gives out (for lambdas and other callables without identity).
    [[nodiscard]] static ListenerKey Unique() {
        static std::uint64_t next = 0;
        ListenerKey key;
        key._kind = Kind::Token;
        const std::uint64_t number = ++next;
        std::memcpy(key._bits.data(), &number, sizeof number);
        return key;
    }
    /// The key of `method` called on `target`.
    template <class T, class M>
    [[nodiscard]] static ListenerKey Member(const T* target, M T::*method) {
        static_assert(sizeof method <= sizeof(Bits), "member pointer larger than expected");
        ListenerKey key;
        key._kind = Kind::Member;
        key._target = target;
        key._type = &typeid(method);
        std::memcpy(key._bits.data(), &method, sizeof method);
        return key;
    }
    /// The key of a plain function.
    template <class R, class... P>
    [[nodiscard]] static ListenerKey Function(R (*function)(P...)) {
        ListenerKey key;
        key._kind = Kind::Function;
        key._type = &typeid(function);
        std::memcpy(key._bits.data(), &function, sizeof function);
        return key;
    }

    [[nodiscard]] bool IsEmpty() const { return _kind == Kind::None; }

    friend bool operator==(const ListenerKey& a, const ListenerKey& b) {
        return a._kind == b._kind && a._target == b._target &&
               (a._type == b._type || (a._type && b._type && *a._type == *b._type)) &&
               a._bits == b._bits;
    }

  private:
    enum class Kind : std::uint8_t { None, Token, Member, Function };
    using Bits = std::array<unsigned char, 2 * sizeof(void*)>;

    Kind _kind = Kind::None;
    const void* _target = nullptr;
    const std::type_info* _type = nullptr;
    Bits _bits{};
};

template <class... Args>
class ListenerList {
  public:
    using Callback = std::function<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    /// Appends a registration of `callback` under `key`; an empty callback is ignored.
    void Add(const ListenerKey& key, Callback callback) {
        Keep(key, _signal.Connect(std::move(callback)));
    }
    /// Appends a callable without identity; keep the returned key to remove it again.
    template <class F>
    requires std::invocable<F&, Args...> ListenerKey Add(F&& callback) {
        const ListenerKey key = ListenerKey::Unique();
        Add(key, Callback(std::forward<F>(callback)));
        return key;
    }
    /// Appends `method` called on `target`. A target with an engine Lifetime (a scene object or
    /// component) is registered until it is removed or freed; any other must stay alive until
    /// it is removed.
    template <class T, class... P>
    void Add(T* target, void (T::*method)(P...)) {
        const ListenerKey key = ListenerKey::Member(static_cast<const T*>(target), method);
        Callback call = [target, method](Args... args) {
            (target->*method)(std::forward<Args>(args)...);
        };
        if constexpr (engine::HasLifetime<T>) {
            Keep(key, engine::ScopedConnection(_signal.Connect(*target, std::move(call))));
        } else {
            Keep(key, _signal.Connect(std::move(call)));
        }
    }
    /// Appends a plain function.
    template <class... P>
    void Add(void (*function)(P...)) {
        Add(ListenerKey::Function(function),
            [function](Args... args) { function(std::forward<Args>(args)...); });
    }

    /// Removes the newest registration under `key`; nothing happens when there is none.
    void Remove(const ListenerKey& key) {
        DropEnded();
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (it->key == key) {
                _entries.erase(std::next(it).base());
                return;
            }
        }
    }
    template <class T, class... P>
    void Remove(T* target, void (T::*method)(P...)) {
        Remove(ListenerKey::Member(static_cast<const T*>(target), method));
    }
    template <class... P>
    void Remove(void (*function)(P...)) {
        Remove(ListenerKey::Function(function));
    }

    /// Removes every registration.
    void Clear() { _entries.clear(); }
    [[nodiscard]] std::size_t Count() const { return _signal.ConnectionCount(); }
    [[nodiscard]] bool Contains(const ListenerKey& key) const {
        for (const auto& entry : _entries) {
            if (entry.key == key && entry.connection.Connected()) {
                return true;
            }
        }
        return false;
    }

    /// Calls every registration once, in registration order.
    void Notify(Args... args) const { _signal.Emit(args...); }

  private:
    struct Entry {
        ListenerKey key;
        engine::ScopedConnection connection;
    };

    void Keep(const ListenerKey& key, engine::ScopedConnection connection) {
        DropEnded();
        if (connection.Connected()) {
            _entries.push_back(Entry{key, std::move(connection)});
        }
    }
    /// Forgets registrations whose target has been freed (a new object may get its address).
    void DropEnded() {
        std::erase_if(_entries, [](const Entry& entry) { return !entry.connection.Connected(); });
    }

    engine::Signal<Args...> _signal;
    std::vector<Entry> _entries;
};
