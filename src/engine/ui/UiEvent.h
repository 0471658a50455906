// A widget event with any number of listeners (a button's click, a slider's value change).
//
// Listeners run in the order they were added. A listener may add or remove listeners while the
// event runs: removed ones that have not run yet are skipped, added ones run from the next call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    /// Adds a listener; the returned id removes it again. An empty function is ignored (id 0).
    std::uint64_t AddListener(Listener listener) {
        if (!listener) {
            return 0;
        }
        const std::uint64_t id = _nextId++;
        _entries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), false}));
        return id;
    }
    /// Removes the listener with that id (unknown ids are ignored).
    void RemoveListener(std::uint64_t id) {
        std::erase_if(_entries, [id](const std::shared_ptr<Entry>& entry) {
            if (entry->id == id) {
                entry->removed = true;
                return true;
            }
            return false;
        });
    }
    void RemoveAllListeners() {
        for (const auto& entry : _entries) {
            entry->removed = true;
        }
        _entries.clear();
    }
    [[nodiscard]] std::size_t ListenerCount() const { return _entries.size(); }

    /// Runs every listener in order.
    void Invoke(Args... args) const {
        if (_entries.empty()) {
            return;
        }
        // A snapshot: listeners may change the list (or destroy the widget's object, which only
        // takes effect at the end of the frame).
        const std::vector<std::shared_ptr<Entry>> snapshot = _entries;
        for (const auto& entry : snapshot) {
            if (!entry->removed) {
                entry->listener(args...);
            }
        }
    }

  private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
        bool removed;
    };

    std::vector<std::shared_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
};

}  // namespace engine
