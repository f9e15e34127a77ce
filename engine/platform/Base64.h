#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks), the body encoding of the
// server protocol.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // None for text that is not canonical padded Base64.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
