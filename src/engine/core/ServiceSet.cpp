// The engine's services: lookup by type and teardown, the last made first.
#include "engine/core/ServiceSet.h"

#include <algorithm>

namespace engine {

const ServiceSet::Entry* ServiceSet::FindEntry(std::type_index type) const {
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [type](const Entry& entry) { return entry.type == type; });
    return found != _entries.end() ? &*found : nullptr;
}

void ServiceSet::Remove(std::type_index type) {
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [type](const Entry& entry) { return entry.type == type; });
    if (found == _entries.end()) {
        return;
    }
    // Out of the list before it is destroyed: its destructor may look services up.
    const std::shared_ptr<void> leaving = std::move(found->object);
    _entries.erase(found);
}

void ServiceSet::Clear() {
    while (!_entries.empty()) {
        const std::shared_ptr<void> leaving = std::move(_entries.back().object);
        _entries.pop_back();
    }
}

}  // namespace engine
