#pragma once
// Conversions between game values and the JSON texts carried by the server protocol.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonMapper.h"

namespace protocol {

class JsonHelper {
public:
    // Booleans, integers, doubles and texts become JSON literals (a text quoted and escaped);
    // records, lists and enumeration values (as their numbers) go through the object mapper.
    template <typename T>
    static std::string ToJson(const T& value) {
        return engine::JsonMapper::ToText(value);
    }

    // Empty text or JSON null gives none. Malformed JSON or a value that does not fit T throws
    // nlohmann::ordered_json::exception.
    template <typename T>
    static std::optional<T> ToObject(std::string_view json) {
        const std::optional<nlohmann::ordered_json> parsed = Parse(json);
        if (!parsed) {
            return std::nullopt;
        }
        T value{};
        engine::JsonMapper::Read(*parsed, value);
        return value;
    }

private:
    static std::optional<nlohmann::ordered_json> Parse(std::string_view json);
};

}  // namespace protocol
