#include "game/core/SecretMask.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/EnumExtensions.h"
#include "protocol/CommandEnums.h"

namespace game {

namespace {

bool InScheme(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '.' || c == '-';
}

bool EndsAuthority(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("/?#\"'<>\\").find(c) != std::string_view::npos;
}

// What stands between "scheme://" and the last "@" before the path goes, so that an "@" inside
// a password is covered too.
std::string MaskAddresses(std::string text) {
    for (size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 1)) {
        size_t scheme = at;
        while (scheme > 0 && InScheme(text[scheme - 1])) {
            --scheme;
        }
        if (scheme == at || std::isalpha(static_cast<unsigned char>(text[scheme])) == 0) {
            continue;
        }
        const size_t host = at + 3;
        size_t end = host;
        while (end < text.size() && !EndsAuthority(text[end])) {
            ++end;
        }
        const size_t user = std::string_view(text).substr(host, end - host).rfind('@');
        if (user != std::string_view::npos) {
            text.replace(host, user, SecretMask::kMask);
        }
    }
    return text;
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
