// A reference to a scene object or component that turns empty when its target is freed, for
// code that holds on to objects it does not own (pools, targets, popups' callers).
#pragma once

#include <concepts>
#include <memory>

namespace engine {

/// The token a target keeps for its Weak references; it expires when the target goes.
class Lifetime {
  public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    [[nodiscard]] std::weak_ptr<const void> Token() {
        if (!_token && !_ended) {
            _token = std::make_shared<char>();
        }
        return _token;
    }
    /// Expires every Weak reference now and refuses new ones (the owner calls it before it
    /// starts to come apart).
    void End() {
        _token.reset();
        _ended = true;
    }

  private:
    std::shared_ptr<const void> _token;
    bool _ended = false;
};

/// A scene object, component or any other class that keeps a Lifetime.
template <class T>
concept HasLifetime = requires(T& owner) {
    { owner.GetLifetime() } -> std::same_as<Lifetime&>;
};

/// Made by engine::MakeWeak(object or component). Get() is nullptr from the moment the target
/// is freed (at the end of the frame of its destruction). Main thread only.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target, std::weak_ptr<const void> token) : _target(target), _token(std::move(token)) {}

    /// The target, or nullptr when there is none or it has been freed.
    [[nodiscard]] T* Get() const { return _token.expired() ? nullptr : _target; }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

  private:
    T* _target = nullptr;
    std::weak_ptr<const void> _token;
};

/// A weak reference to anything that keeps a Lifetime (scene objects and components do).
template <class T>
[[nodiscard]] Weak<T> MakeWeak(T* target) {
    if (target == nullptr) {
        return {};
    }
    return Weak<T>(target, target->GetLifetime().Token());
}

}  // namespace engine
