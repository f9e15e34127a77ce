/*
 * Parses text for ToObject, testing for emptiness first because the JSON parser throws on empty
 * input.
 */
#include "protocol/JsonHelper.h"

namespace protocol {

std::optional<nlohmann::ordered_json> JsonHelper::Parse(std::string_view json) {
    if (json.empty()) {
        return std::nullopt;
    }
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json);
    if (parsed.is_null()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace protocol
