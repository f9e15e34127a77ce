#include "game/support/SupportText.h"

namespace game {

std::string SupportText::Trim(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(kBlank) - first + 1));
}

std::string SupportText::Shortened(std::string_view text, size_t maxCodePoints) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            continue;
        }
        if (count == maxCodePoints) {
            return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
        }
        ++count;
    }
    return std::string(text);
}

}  // namespace game
