// A single-handler callback field that does nothing until its owner binds it (the Del_ fields).
#pragma once

#include <functional>
#include <utility>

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
        return *this;
    }
    void Reset() { _handler = nullptr; }
    [[nodiscard]] bool IsBound() const { return static_cast<bool>(_handler); }

    /// Raises the event; nothing happens while no handler is bound.
    void operator()(Args... args) const {
        if (_handler) {
            _handler(std::forward<Args>(args)...);
        }
    }

  private:
    std::function<void(Args...)> _handler;
};

}  // namespace engine
