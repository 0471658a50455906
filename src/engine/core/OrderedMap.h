// A map that iterates in insertion order (the order of table rows and save-file entries).
//
// Lookups go through a hash index; iteration walks a vector of entries, so it is in the order
// keys were first inserted. Assigning to an existing key keeps its place. Erasing keeps the
// order of the others (linear in the size; the game's maps are small and rarely shrink).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
  public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    [[nodiscard]] std::size_t size() const { return _entries.size(); }
    [[nodiscard]] bool empty() const { return _entries.empty(); }
    [[nodiscard]] bool contains(const K& key) const { return _index.contains(key); }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    /// The value of `key`, or nullptr when absent.
    [[nodiscard]] V* find(const K& key) {
        auto it = _index.find(key);
        return it != _index.end() ? &_entries[it->second].second : nullptr;
    }
    [[nodiscard]] const V* find(const K& key) const {
        auto it = _index.find(key);
        return it != _index.end() ? &_entries[it->second].second : nullptr;
    }

    /// Adds the key with a default value when absent.
    V& operator[](const K& key) {
        if (V* existing = find(key)) {
            return *existing;
        }
        return insert(key, V{}).first;
    }

    /// Adds when absent; returns the value and whether it was added (an existing value stays).
    std::pair<V&, bool> insert(const K& key, V value) {
        if (V* existing = find(key)) {
            return {*existing, false};
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
        return {_entries.back().second, true};
    }

    /// Adds or replaces; a replaced key keeps its place.
    V& insert_or_assign(const K& key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        return insert(key, std::move(value)).first;
    }

    bool erase(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            return false;
        }
        const std::size_t at = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : _index) {
            if (i > at) {
                --i;
            }
        }
        return true;
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }

  private:
    std::vector<value_type> _entries;
    std::unordered_map<K, std::size_t, Hash> _index;
};

}  // namespace engine
