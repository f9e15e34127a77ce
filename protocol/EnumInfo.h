#pragma once
// Run-time names of the game's enumerations: the type name and the declared values, read from
// the enumerator list as written in the declaration, so that event keys can be made from values.

#include <concepts>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace protocol {

class EnumInfo {
public:
    struct Value {
        int32_t value = 0;
        std::string name;
    };

    // Throws std::invalid_argument when the list is not a plain enumerator list; the macros
    // below check the list at compile time, so they never reach that.
    EnumInfo(std::string_view typeName, std::string_view enumeratorList);

    EnumInfo(const EnumInfo&) = delete;
    EnumInfo& operator=(const EnumInfo&) = delete;

    const std::string& TypeName() const { return typeName_; }
    const std::vector<Value>& Values() const { return values_; }

    // The first declared name of the value, or none for an integer cast to the enumeration.
    std::optional<std::string_view> NameOf(int32_t value) const;
    // The declared name, or the decimal number when the value has none.
    std::string Name(int32_t value) const;
    // Type name, "_" and Name(value). The text stays valid for the whole run.
    const std::string& EventKey(int32_t value) const;

    // Walks "A, B = 3, C = -1, D" calling visit(name, value) for each enumerator, counting
    // implicit values as the compiler does. Accepts only identifiers and decimal literals, so
    // that every value it reports is the one the compiler gave.
    template <typename Visitor>
    static constexpr bool Parse(std::string_view list, Visitor&& visit);
    // Defined after Parse: clang 14 cannot evaluate a template whose definition follows the
    // call it was first named in.
    static constexpr bool IsValidList(std::string_view list);

private:
    static constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr bool IsIdentifierStart(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    static constexpr bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || IsDigit(c); }
    static constexpr void SkipSpaces(std::string_view text, size_t& pos) {
        while (pos < text.size() && IsSpace(text[pos])) {
            ++pos;
        }
    }

    std::string typeName_;
    std::vector<Value> values_;
    std::unordered_map<int32_t, std::string> declaredKeys_;
    // Keys of undeclared values are made on first use; the lock keeps a stray call from
    // another thread from corrupting the cache.
    mutable std::mutex undeclaredMutex_;
    mutable std::unordered_map<int32_t, std::string> undeclaredKeys_;
};

template <typename Visitor>
constexpr bool EnumInfo::Parse(std::string_view list, Visitor&& visit) {
    size_t pos = 0;
    int64_t next = 0;
    SkipSpaces(list, pos);
    while (pos < list.size()) {
        if (!IsIdentifierStart(list[pos])) {
            return false;
        }
        const size_t nameStart = pos;
        while (pos < list.size() && IsIdentifierPart(list[pos])) {
            ++pos;
        }
        const std::string_view name = list.substr(nameStart, pos - nameStart);
        SkipSpaces(list, pos);
        if (pos < list.size() && list[pos] == '=') {
            ++pos;
            SkipSpaces(list, pos);
            bool negative = false;
            if (pos < list.size() && list[pos] == '-') {
                negative = true;
                ++pos;
                SkipSpaces(list, pos);
            }
            if (pos >= list.size() || !IsDigit(list[pos])) {
                return false;
            }
            const size_t digitsStart = pos;
            int64_t magnitude = 0;
            while (pos < list.size() && IsDigit(list[pos])) {
                magnitude = magnitude * 10 + (list[pos] - '0');
                if (magnitude > int64_t{INT32_MAX} + 1) {
                    return false;
                }
                ++pos;
            }
            // A leading zero makes an octal literal, which would mean another value.
            if (pos - digitsStart > 1 && list[digitsStart] == '0') {
                return false;
            }
            next = negative ? -magnitude : magnitude;
            SkipSpaces(list, pos);
        }
        if (next < INT32_MIN || next > INT32_MAX) {
            return false;
        }
        visit(name, static_cast<int32_t>(next));
        ++next;
        if (pos < list.size()) {
            if (list[pos] != ',') {
                return false;
            }
            ++pos;
            SkipSpaces(list, pos);
        }
    }
    return true;
}

constexpr bool EnumInfo::IsValidList(std::string_view list) {
    return Parse(list, [](std::string_view, int32_t) {});
}

template <typename E>
concept ReflectedEnum = std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, int32_t> &&
    requires(E e) {
    { GameEnumInfo(e) } -> std::same_as<const EnumInfo&>;
};

// Declares `enum class Name : int32_t` at namespace scope together with its run-time names.
#define GAME_ENUM(Name, ...)                                         \
    enum class Name : int32_t { __VA_ARGS__ };                       \
    inline const ::protocol::EnumInfo& GameEnumInfo(Name) {          \
        static const ::protocol::EnumInfo info(#Name, #__VA_ARGS__); \
        return info;                                                 \
    }                                                                \
    static_assert(::protocol::EnumInfo::IsValidList(#__VA_ARGS__),   \
                  "GAME_ENUM takes plain enumerators with decimal values only")

// The same inside a class body; the type name becomes "Owner+Name".
#define GAME_NESTED_ENUM(Owner, Name, ...)                                      \
    enum class Name : int32_t { __VA_ARGS__ };                                  \
    friend const ::protocol::EnumInfo& GameEnumInfo(Name) {                     \
        static const ::protocol::EnumInfo info(#Owner "+" #Name, #__VA_ARGS__); \
        return info;                                                            \
    }                                                                           \
    static_assert(::protocol::EnumInfo::IsValidList(#__VA_ARGS__),              \
                  "GAME_NESTED_ENUM takes plain enumerators with decimal values only")

}  // namespace protocol
