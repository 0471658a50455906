// What "an absent value" means for the observable containers: a null pointer-like value.
// Plain values (numbers, strings, records) are never absent.
#pragma once

#include <memory>
#include <type_traits>

template <class T>
[[nodiscard]] constexpr bool IsAbsent(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value == nullptr;
    } else if constexpr (requires { value == nullptr; }) {
        return value == nullptr;
    } else {
        return false;
    }
}
