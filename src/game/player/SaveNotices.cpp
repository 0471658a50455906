// The queue of save notices.
#include "game/player/SaveNotices.h"

#include <algorithm>

void SaveNotices::Add(std::string text) {
    if (std::find(_waiting.begin(), _waiting.end(), text) == _waiting.end()) {
        _waiting.push_back(std::move(text));
    }
}

std::optional<std::string> SaveNotices::Take() {
    if (_waiting.empty()) {
        return std::nullopt;
    }
    std::string text = std::move(_waiting.front());
    _waiting.pop_front();
    return text;
}

void SaveNotices::Clear() {
    _waiting.clear();
}
