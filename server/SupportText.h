#pragma once
// The rule for a support request's topic and every message: trimmed, valid UTF-8, not empty and
// within its length in characters (code points).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class SupportText {
public:
    static constexpr size_t kMaxTopic = 120;
    static constexpr size_t kMaxText = 4000;

    // The cleaned text, or none with the reason.
    static std::optional<std::string> Clean(std::string_view raw, size_t maxCharacters,
                                            std::string& refusal);
};

}  // namespace server
