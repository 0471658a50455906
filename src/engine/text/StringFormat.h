// Composite formatting in the manner of .NET's String.Format ("{0}", "{1,5}", "{0:N0}", "{{"),
// with the standard and custom number formats the game's texts use, culture-invariant.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// One argument of Format. It keeps a view of string arguments, so it is meant to live only for
// the Format call it is made for (as a function argument does). Its constructors are implicit
// so that Format's arguments convert without ceremony.
class FormatArg {
  public:
    enum class Kind { Int32, Int64, UInt64, Float, Double, Bool, String, Char };

    template <class T>
    requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
             !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
             !std::same_as<T, char32_t>) FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            _kind = sizeof(T) <= 4 ? Kind::Int32 : Kind::Int64;
            _int = static_cast<std::int64_t>(value);
        } else if constexpr (sizeof(T) < 8) {
            _kind = Kind::Int64;
            _int = static_cast<std::int64_t>(value);
        } else {
            _kind = Kind::UInt64;
            _uint = static_cast<std::uint64_t>(value);
        }
    }
    // A template so that pointers do not quietly turn into bool.
    template <class T>
    requires std::same_as<T, bool> FormatArg(T value) : _kind(Kind::Bool), _bool(value) {}
    FormatArg(float value) : _kind(Kind::Float), _float(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(char value) : _kind(Kind::Char), _char(value) {}
    /// A null pointer formats as an empty string.
    FormatArg(const char* text) : _kind(Kind::String), _text(text != nullptr ? text : "") {}
    FormatArg(std::string_view text) : _kind(Kind::String), _text(text) {}
    FormatArg(const std::string& text) : _kind(Kind::String), _text(text) {}

    [[nodiscard]] Kind GetKind() const { return _kind; }
    /// Value of an Int32 or Int64 argument.
    [[nodiscard]] std::int64_t Int() const { return _int; }
    [[nodiscard]] std::uint64_t UInt() const { return _uint; }
    [[nodiscard]] float Float() const { return _float; }
    [[nodiscard]] double Double() const { return _double; }
    [[nodiscard]] bool Bool() const { return _bool; }
    [[nodiscard]] char Char() const { return _char; }
    [[nodiscard]] std::string_view Text() const { return _text; }

  private:
    Kind _kind = Kind::Int32;
    union {
        std::int64_t _int = 0;
        std::uint64_t _uint;
        float _float;
        double _double;
        bool _bool;
        char _char;
    };
    std::string_view _text;
};

/// Fills `pattern`'s placeholders from `args`: "{i}", "{i,width}" (right-aligned; a negative
/// width left-aligns, counted in code points), "{i:format}", "{i,width:format}"; "{{" and "}}"
/// are braces. A placeholder that is malformed, has no argument or has a format its argument
/// does not support logs one warning naming the pattern and stays in the output as written.
/// Formats apply to numbers; strings, chars and bools ("True"/"False") ignore them, as in .NET.
[[nodiscard]] std::string FormatSpan(std::string_view pattern, std::span<const FormatArg> args);

/// FormatSpan over a braced list: Format("{0} of {1}", {3, 10}).
[[nodiscard]] std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

/// FormatSpan over the given arguments: Format("{0:N0} gold", gold).
template <class... A>
requires(std::constructible_from<FormatArg, A&&>&&...) [[nodiscard]] std::string
    Format(std::string_view pattern, A&&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(std::forward<A>(args))...};
    return FormatSpan(pattern, std::span<const FormatArg>(list.data(), list.size()));
}

/// One number in one format, as inside a placeholder (empty `format` is general). Standard
/// formats: D[n] (integers, at least n digits), X[n] (integers, hexadecimal), F[n] (n decimals),
/// N[n] (grouped, n decimals, default 2), E[n] (scientific), G[n] (general; without n, floats
/// print the shortest text that reads back equal), R (floats, same as G). Anything else is a custom
/// pattern of '0', '#', '.', ',', '%', '‰', E+0, quoted text, '\' and up to three ';' sections.
/// As in .NET, a custom pattern formats a double from its 15 significant digits and a float from
/// its 7, and a standard format with a precision rounds the exact value. Rounding is half away
/// from zero, and a result that shows only zeros never has a minus sign. An unsupported format
/// logs a warning and gives the general form.
[[nodiscard]] std::string FormatNumber(std::int32_t value, std::string_view format);
[[nodiscard]] std::string FormatNumber(std::int64_t value, std::string_view format);
[[nodiscard]] std::string FormatNumber(std::uint64_t value, std::string_view format);
[[nodiscard]] std::string FormatNumber(float value, std::string_view format);
[[nodiscard]] std::string FormatNumber(double value, std::string_view format);

/// Other integer types, widened to the overloads above.
template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) [[nodiscard]] std::string
    FormatNumber(T value, std::string_view format) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
        return FormatNumber(static_cast<std::int32_t>(value), format);
    } else if constexpr (std::is_signed_v<T> || sizeof(T) < 8) {
        return FormatNumber(static_cast<std::int64_t>(value), format);
    } else {
        return FormatNumber(static_cast<std::uint64_t>(value), format);
    }
}

}  // namespace engine
