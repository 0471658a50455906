// An event with any number of listeners (a button's click, a value that changed, the input of a
// frame), whose connections end with their owner.
//
// Design. A connection is made in one of two ways, and neither can outlive what it calls:
//   signal.Connect(owner, handler)  lasts as long as `owner` (a scene object, a component or
//                                   anything else with a Lifetime): once the owner is freed the
//                                   handler is never called again and its entry is dropped;
//   signal.Connect(handler)         returns a ScopedConnection; the handler is connected for as
//                                   long as the caller keeps it (a member field of the owner).
// Either can also be ended early with Disconnect().
//
// The one rule for changes during an emit: an emit calls the connections that were connected
// when it began, in the order they were made, each once; a connection that ends during the emit
// (disconnected by any handler, its owner freed, the signal destroyed) is not called after
// that, and one made during the emit is first called by the next emit. An emit from inside a
// handler is such a next emit: it runs in full before the outer one goes on.
//
// The connections live in a list the signal shares with the emits in progress, so a handler may
// destroy the signal itself; a Connection only watches that list, so it may outlive the signal
// (disconnecting it then does nothing). Ended entries are dropped when no emit is running.
// Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Weak.h"

namespace engine {

namespace signal_detail {

struct Slot {
    bool connected = true;
    bool owned = false;
    std::weak_ptr<const void> owner;

    [[nodiscard]] bool Live() const { return connected && !(owned && owner.expired()); }
};

struct SlotList {
    std::vector<std::shared_ptr<Slot>> slots;
    int emitting = 0;

    /// Drops ended entries unless an emit is walking the list. Their handlers are freed only
    /// once the list is whole again: freeing one may end another connection of this list.
    void Prune() {
        if (emitting != 0) {
            return;
        }
        std::vector<std::shared_ptr<Slot>> ended;
        std::erase_if(slots, [&ended](const std::shared_ptr<Slot>& slot) {
            if (slot->Live()) {
                return false;
            }
            ended.push_back(slot);
            return true;
        });
    }
};

}  // namespace signal_detail

/// A handle to one connection; copies refer to the same one. Letting it go changes nothing.
class Connection {
  public:
    Connection() = default;

    /// Ends the connection: its handler is not called again. Does nothing when it has ended
    /// already or the signal is gone.
    void Disconnect() {
        const std::shared_ptr<signal_detail::Slot> slot = _slot.lock();
        if (slot == nullptr) {
            return;
        }
        slot->connected = false;
        if (const std::shared_ptr<signal_detail::SlotList> list = _list.lock()) {
            list->Prune();
        }
    }
    /// The handler will still be called: the connection was not ended, its owner lives and
    /// the signal exists.
    [[nodiscard]] bool Connected() const {
        const std::shared_ptr<signal_detail::Slot> slot = _slot.lock();
        return slot != nullptr && slot->Live();
    }

  private:
    template <class... Args>
    friend class Signal;

    Connection(std::weak_ptr<signal_detail::Slot> slot, std::weak_ptr<signal_detail::SlotList> list)
        : _slot(std::move(slot)), _list(std::move(list)) {}

    std::weak_ptr<signal_detail::Slot> _slot;
    std::weak_ptr<signal_detail::SlotList> _list;
};

/// Owns a connection: it ends when this is destroyed or given another connection.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    explicit ScopedConnection(Connection connection) : _connection(std::move(connection)) {}
    ~ScopedConnection() { _connection.Disconnect(); }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept
        : _connection(std::exchange(other._connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            _connection.Disconnect();
            _connection = std::exchange(other._connection, {});
        }
        return *this;
    }

    void Disconnect() { _connection.Disconnect(); }
    [[nodiscard]] bool Connected() const { return _connection.Connected(); }

  private:
    Connection _connection;
};

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() { DisconnectAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Connects `handler` for as long as the returned connection is kept. An empty handler
    /// gives a connection that is not connected.
    [[nodiscard]] ScopedConnection Connect(Handler handler) {
        return ScopedConnection(Add(std::move(handler), nullptr));
    }
    /// Connects `handler` for as long as `owner` lives (until it is freed); the handle may be
    /// dropped, or kept to end the connection earlier.
    template <HasLifetime Owner>
    Connection Connect(Owner& owner, Handler handler) {
        const std::weak_ptr<const void> token = owner.GetLifetime().Token();
        return Add(std::move(handler), &token);
    }

    /// Calls every connected handler once, in the order they were connected (see the rule at
    /// the top of this file for changes made while it runs).
    void Emit(Args... args) const {
        if (_list == nullptr || _list->slots.empty()) {
            return;
        }
        const std::shared_ptr<signal_detail::SlotList> list = _list;  // a handler may end us
        const EmitScope scope(*list);
        const std::size_t count = list->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            // No entry is dropped while an emit runs, so index i still names the same slot.
            auto& slot = static_cast<TypedSlot&>(*list->slots[i]);
            if (slot.Live()) {
                slot.handler(args...);
            }
        }
    }

    /// Ends every connection.
    void DisconnectAll() {
        if (_list == nullptr) {
            return;
        }
        for (const auto& slot : _list->slots) {
            slot->connected = false;
        }
        _list->Prune();
    }
    /// Connections whose handlers would be called now.
    [[nodiscard]] std::size_t ConnectionCount() const {
        if (_list == nullptr) {
            return 0;
        }
        return static_cast<std::size_t>(std::count_if(
            _list->slots.begin(), _list->slots.end(),
            [](const std::shared_ptr<signal_detail::Slot>& slot) { return slot->Live(); }));
    }
    [[nodiscard]] bool Empty() const { return ConnectionCount() == 0; }

  private:
    struct TypedSlot : signal_detail::Slot {
        Handler handler;
    };
    class EmitScope {
      public:
        explicit EmitScope(signal_detail::SlotList& list) : _list(list) { ++_list.emitting; }
        ~EmitScope() {
            --_list.emitting;
            _list.Prune();
        }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;

      private:
        signal_detail::SlotList& _list;
    };

    Connection Add(Handler handler, const std::weak_ptr<const void>* owner) {
        if (!handler) {
            return {};
        }
        if (_list == nullptr) {
            _list = std::make_shared<signal_detail::SlotList>();
        }
        _list->Prune();
        auto slot = std::make_shared<TypedSlot>();
        slot->handler = std::move(handler);
        if (owner != nullptr) {
            slot->owned = true;
            slot->owner = *owner;
        }
        _list->slots.push_back(slot);
        return Connection(slot, _list);
    }

    std::shared_ptr<signal_detail::SlotList> _list;  // made on the first connection
};

}  // namespace engine
