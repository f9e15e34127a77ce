#include "game/core/SecretMask.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "game/core/EnumExtensions.h"
#include "protocol/CommandEnums.h"

namespace game {

namespace {

// Greedy up to the last "@" before the path, so that an "@" inside a password is covered too.
const std::regex& AddressCredentials() {
    static const std::regex pattern(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^\s/?#"'<>\\]*@)");
    return pattern;
}

std::string MaskAddresses(std::string text) {
    if (text.find("://") == std::string::npos || text.find('@') == std::string::npos) {
        return text;
    }
    return std::regex_replace(text, AddressCredentials(),
                              std::string("$1") + SecretMask::kMask + "@");
}

// The login and the password are the first two values; both are the device identifier, so
// neither may stay.
std::string MaskLoginValues(const std::string& data) {
    nlohmann::ordered_json values = nlohmann::ordered_json::parse(data, nullptr, false);
    if (!values.is_array()) {
        return SecretMask::kMask;
    }
    for (size_t i = 0; i < values.size() && i < 2; ++i) {
        values[i] = SecretMask::kMask;
    }
    return values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Development builds log a sent command as "<key> - <data>"; the data runs to the line's end.
std::string MaskLoginCommands(std::string text) {
    for (const std::string* key :
         {&EnumExtensions::GetEventKey(protocol::LOGIN_COMMAND::LOGIN),
          &EnumExtensions::GetEventKey(protocol::LOGIN_COMMAND::REGISTRATION)}) {
        const std::string marker = *key + " - ";
        for (size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + marker.size())) {
            const size_t start = at + marker.size();
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string masked = MaskLoginValues(text.substr(start, end - start));
            text.replace(start, end - start, masked);
        }
    }
    return text;
}

}  // namespace

std::string SecretMask::Mask(std::string_view text) {
    return MaskAddresses(MaskLoginCommands(std::string(text)));
}

}  // namespace game
