#pragma once
// Readable names of types and handler signatures, for the messages that report a handler of the
// wrong kind.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// The compiler spells the type out in the function's own name: "... [with T = Foo; ...]".
template <class T>
constexpr std::string_view SpelledTypeName() {
    constexpr std::string_view function = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr size_t start = function.find(marker) + marker.size();
    constexpr size_t end = function.find_first_of(";]", start);
    return function.substr(start, end - start);
}

template <class T>
std::string TypeName() {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<Plain, int32_t>) {
        return "int";
    } else if constexpr (std::is_same_v<Plain, int64_t>) {
        return "long";
    } else if constexpr (std::is_same_v<Plain, float>) {
        return "float";
    } else if constexpr (std::is_same_v<Plain, double>) {
        return "double";
    } else if constexpr (std::is_same_v<Plain, std::string>) {
        return "string";
    } else {
        return std::string(SpelledTypeName<Plain>());
    }
}

template <class... T>
std::string TypeNameList() {
    std::string names;
    ((names += (names.empty() ? "" : ", ") + TypeName<T>()), ...);
    return names;
}

template <class Sig>
struct SignatureName;

// "Callback", "Callback<int, string>" for handlers without a result; "CallbackReturn<int, bool>"
// (arguments first, the result last) for handlers that return one.
template <class R, class... A>
struct SignatureName<R(A...)> {
    static std::string Get() {
        if constexpr (std::is_void_v<R>) {
            return sizeof...(A) == 0 ? "Callback" : "Callback<" + TypeNameList<A...>() + ">";
        } else {
            return "CallbackReturn<" + TypeNameList<A..., R>() + ">";
        }
    }
};

}  // namespace game
