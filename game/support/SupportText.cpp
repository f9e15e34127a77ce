/*
 * Cuts blank characters off both ends of a text; an empty or all-blank text gives an empty string.
 */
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

}  // namespace game
