#pragma once
// What the support popup does to a parent's typed text before it is sent.

#include <string>
#include <string_view>

namespace game {

class SupportText {
public:
    // Without the spaces, tabs and line breaks at either end.
    static std::string Trim(std::string_view text);
};

}  // namespace game
