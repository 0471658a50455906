// The services one engine owns for the game running in it: the resources cache, the mixer, the
// preferences, the settings, the platform services and the template cache. The engine knows
// none of their types; each service class finds its own entry, keyed by its type:
//
//   X::Instance()  ->  the X installed for the whole process (X::SetInstance: the program's
//                      own, or a test's for a while), else the current engine's X: the one
//                      given to it (ServiceSet::Give) or one made on first use; with no
//                      engine running, a process-wide X.
//
// So a test that makes a fresh engine gets fresh services, and destroying the engine ends them:
// entries are destroyed when the engine is, after its scenes, the last made first. An entry may
// be made while another one is being destroyed; it goes in the same teardown.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class ServiceSet {
  public:
    ServiceSet() = default;
    ~ServiceSet() { Clear(); }
    ServiceSet(const ServiceSet&) = delete;
    ServiceSet& operator=(const ServiceSet&) = delete;

    /// The entry for `T`, or nullptr.
    template <class T>
    [[nodiscard]] T* Find() const {
        const Entry* entry = FindEntry(typeid(T));
        return entry != nullptr ? static_cast<T*>(entry->object.get()) : nullptr;
    }
    /// True when the entry for `T` was given or lent rather than made on first use.
    template <class T>
    [[nodiscard]] bool Given() const {
        const Entry* entry = FindEntry(typeid(T));
        return entry != nullptr && entry->given;
    }
    /// Makes `service` (a T or a class derived from it) the entry for `T`, owned by this set;
    /// an earlier entry for `T` is destroyed first.
    template <class T, class Actual>
    Actual& Give(std::unique_ptr<Actual> service) {
        Actual& given = *service;
        Put<T>(std::shared_ptr<T>(std::move(service)), true);
        return given;
    }
    /// Makes `service` the entry for `T` without owning it: the lender keeps it alive for as
    /// long as this set may use it (a fixture that carries its store across engines).
    template <class T, class Actual>
    Actual& Lend(Actual& service) {
        Put<T>(std::shared_ptr<T>(std::shared_ptr<void>(), &service), true);
        return service;
    }
    /// The entry for `T`, made by `make()` (a std::unique_ptr<T>) when there is none yet.
    template <class T, class Make>
    T& FindOrMake(Make&& make) {
        if (T* found = Find<T>()) {
            return *found;
        }
        return Put<T>(std::shared_ptr<T>(std::forward<Make>(make)()), false);
    }
    /// Destroys every entry, the last made first.
    void Clear();

  private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;
        bool given = false;
    };

    [[nodiscard]] const Entry* FindEntry(std::type_index type) const;
    void Remove(std::type_index type);

    template <class T>
    T& Put(std::shared_ptr<T> service, bool given) {
        Remove(typeid(T));
        T& object = *service;
        _entries.push_back(Entry{typeid(T), std::shared_ptr<void>(std::move(service)), given});
        return object;
    }

    std::vector<Entry> _entries;
};

}  // namespace engine
