#pragma once
// UTF-8 validation: shortest forms only, no surrogates, nothing above U+10FFFF.

#include <string_view>

namespace engine {

class Utf8 {
public:
    static bool IsValid(std::string_view text);
};

}  // namespace engine
