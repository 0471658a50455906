// A single-handler callback field that does nothing until its owner binds it (the Del_ fields).
//
// A handler that calls into an object is bound with Bind(owner, handler): the binding lasts as
// long as that object, so raising the field after the object is freed does nothing instead of
// calling into freed memory. Assigning a handler binds it for good (for handlers that own what
// they use). Either replaces the handler bound before: there is only ever one.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Weak.h"

namespace engine {

template <class... Args>
class Action {
  public:
    Action() = default;
    template <class F>
    Action(F handler) : _handler(std::move(handler)) {}  // NOLINT: bound like a plain function

    /// Replaces the handler; an empty one makes the field do nothing again.
    template <class F>
    Action& operator=(F handler) {
        _handler = std::move(handler);
        _owned = false;
        _owner.reset();
        return *this;
    }
    /// Replaces the handler with one that is called only while `owner` lives.
    template <HasLifetime Owner, class F>
    void Bind(Owner& owner, F handler) {
        _handler = std::move(handler);
        _owned = true;
        _owner = owner.GetLifetime().Token();
    }
    void Reset() { *this = nullptr; }
    /// A handler is bound, and its owner (when it has one) still lives.
    [[nodiscard]] bool IsBound() const {
        return static_cast<bool>(_handler) && !(_owned && _owner.expired());
    }

    /// Raises the event; nothing happens while no handler is bound or its owner is gone.
    void operator()(Args... args) const {
        if (IsBound()) {
            _handler(std::forward<Args>(args)...);
        }
    }

  private:
    std::function<void(Args...)> _handler;
    std::weak_ptr<const void> _owner;
    bool _owned = false;
};

}  // namespace engine
