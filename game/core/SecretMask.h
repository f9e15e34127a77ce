#pragma once
// Takes secrets out of a log text before it is stored: the credentials in a web address
// (scheme://user:pass@host becomes scheme://***@host) and the login values of the login and
// registration commands, which development builds log as they are sent.

#include <string>
#include <string_view>

namespace game {

class SecretMask {
public:
    static constexpr const char* kMask = "***";

    static std::string Mask(std::string_view text);
};

}  // namespace game
