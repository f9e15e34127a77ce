#pragma once
// Maps plain records to JSON objects and back: one member per field, named exactly as the field,
// in declaration order. Reading matches members by name, ignores members the record does not
// declare, and leaves a field at its default when its member is missing or null. A member of
// the wrong type is an error: the mapper throws nlohmann's exceptions (all derive from
// nlohmann::ordered_json::exception).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonWriter.h"

namespace engine {

class JsonMapper {
public:
    // The value as compact, ASCII-only JSON text (JsonWriter's escapes).
    template <typename T>
    static std::string ToText(const T& value) {
        nlohmann::ordered_json json;
        Write(json, value);
        return JsonWriter::Write(json);
    }

    // Parses the text and reads it into a default T; throws on malformed JSON or wrong types.
    template <typename T>
    static T FromText(std::string_view text) {
        T value{};
        Read(nlohmann::ordered_json::parse(text), value);
        return value;
    }

    template <typename BasicJsonType, typename T>
    static void Write(BasicJsonType& json, const T& value) {
        if constexpr (IsOptional<T>::value) {
            if (value.has_value()) {
                Write(json, *value);
            } else {
                json = nullptr;
            }
        } else if constexpr (IsVector<T>::value) {
            json = BasicJsonType::array();
            // A vector<bool> hands out proxies; the cast gives every item its own type back.
            for (const auto& item : value) {
                BasicJsonType element;
                Write(element, static_cast<const typename T::value_type&>(item));
                json.push_back(std::move(element));
            }
        } else if constexpr (std::is_enum_v<T>) {
            json = static_cast<std::underlying_type_t<T>>(value);
        } else {
            json = value;
        }
    }

    template <typename BasicJsonType, typename T>
    static void Read(const BasicJsonType& json, T& value) {
        if constexpr (IsOptional<T>::value) {
            if (json.is_null()) {
                value.reset();
            } else {
                typename T::value_type item{};
                Read(json, item);
                value = std::move(item);
            }
        } else if constexpr (IsVector<T>::value) {
            Require(json, json.is_array(), "array");
            T items;
            items.reserve(json.size());
            for (const BasicJsonType& element : json) {
                typename T::value_type item{};
                if (!element.is_null()) {
                    Read(element, item);
                }
                items.push_back(std::move(item));
            }
            value = std::move(items);
        } else if constexpr (std::is_same_v<T, bool>) {
            Require(json, json.is_boolean(), "boolean");
            value = json.template get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> number{};
            Read(json, number);
            value = static_cast<T>(number);
        } else if constexpr (std::is_integral_v<T>) {
            ReadInteger(json, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            Require(json, json.is_number(), "number");
            value = json.template get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            Require(json, json.is_string(), "string");
            value = json.template get_ref<const std::string&>();
        } else {
            json.get_to(value);
        }
    }

    // With required set, a missing member is an error and a null member must suit the field.
    template <typename BasicJsonType, typename T>
    static void ReadMember(const BasicJsonType& object, const char* name, T& field, bool required) {
        const auto member = object.find(name);
        if (member == object.end()) {
            if (required) {
                throw BasicJsonType::out_of_range::create(
                    403, std::string("key '") + name + "' not found", &object);
            }
            return;
        }
        if (member->is_null() && !required) {
            return;
        }
        Read(*member, field);
    }

    template <typename BasicJsonType>
    static void RequireObject(const BasicJsonType& json, std::string_view typeName) {
        if (!json.is_object()) {
            throw BasicJsonType::type_error::create(
                302, std::string(typeName) + " must be an object, but is " + json.type_name(),
                &json);
        }
    }

private:
    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename T, typename Allocator>
    struct IsVector<std::vector<T, Allocator>> : std::true_type {};

    template <typename BasicJsonType>
    static void Require(const BasicJsonType& json, bool matches, const char* expected) {
        if (!matches) {
            throw BasicJsonType::type_error::create(
                302, std::string("type must be ") + expected + ", but is " + json.type_name(),
                &json);
        }
    }

    // Refuses fractions, booleans and numbers the field cannot hold instead of truncating them.
    template <typename BasicJsonType, typename T>
    static void ReadInteger(const BasicJsonType& json, T& value) {
        Require(json, json.is_number_integer(), "integer");
        const bool fits = json.is_number_unsigned()
                              ? std::in_range<T>(json.template get<uint64_t>())
                              : std::in_range<T>(json.template get<int64_t>());
        if (!fits) {
            throw BasicJsonType::out_of_range::create(
                406, "number " + json.dump() + " does not fit the field", &json);
        }
        value = json.template get<T>();
    }
};

}  // namespace engine

#define COLORBOOK_JSON_WRITE_FIELD(field) ::engine::JsonMapper::Write(json[#field], record.field);
#define COLORBOOK_JSON_READ_FIELD(field) \
    ::engine::JsonMapper::ReadMember(json, #field, record.field, required);

#define COLORBOOK_JSON_RECORD(Type, requiredMembers, ...)                                  \
    template <typename BasicJsonType,                                                      \
              ::nlohmann::detail::enable_if_t<                                             \
                  ::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>       \
    void to_json(BasicJsonType& json, const Type& record) {                                \
        json = BasicJsonType::object();                                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(COLORBOOK_JSON_WRITE_FIELD, __VA_ARGS__)) \
    }                                                                                      \
    template <typename BasicJsonType,                                                      \
              ::nlohmann::detail::enable_if_t<                                             \
                  ::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>       \
    void from_json(const BasicJsonType& json, Type& record) {                              \
        [[maybe_unused]] constexpr bool required = requiredMembers;                        \
        ::engine::JsonMapper::RequireObject(json, #Type);                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(COLORBOOK_JSON_READ_FIELD, __VA_ARGS__))  \
    }                                                                                      \
    static_assert(std::is_default_constructible_v<Type>, #Type " needs a default constructor")

// Placed after a record at namespace scope: JSON_RECORD(BookInfo, bookName, bundleURL, pages);
#define JSON_RECORD(Type, ...) COLORBOOK_JSON_RECORD(Type, false, __VA_ARGS__)
// As JSON_RECORD, but reading requires every member and refuses null for non-optional fields.
#define JSON_STRICT_RECORD(Type, ...) COLORBOOK_JSON_RECORD(Type, true, __VA_ARGS__)
