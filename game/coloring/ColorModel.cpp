/*
 * Turns the stored digits into a colour by way of the pattern text, so that one check of length
 * and digits covers the whole input.
 */
#include "game/coloring/ColorModel.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace game {

namespace {

// Swaps the three characters of the placeholder for the digits, so "FF8000" becomes "#FF8000FF".
std::string FormatPattern(const std::string& hex) {
    std::string text = ColorModel::hexColorPattern;
    text.replace(text.find("{0}"), 3, hex);
    return text;
}

// Only "#RRGGBBAA": shorter HTML forms would give a digit count other than six a colour that
// the palette never meant.
std::optional<uint32_t> ParseRgba(std::string_view text) {
    if (text.size() != 9 || text.front() != '#') {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : text.substr(1)) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        // Letters of either case count from 10, so 'B' gives 1 + 10 = 11.
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        // Moves the earlier digits up by four bits; eight digits fill the 32 bits exactly.
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

}  // namespace

engine::Color ColorModel::GetColor() const {
    if (const std::optional<uint32_t> rgba = ParseRgba(FormatPattern(hexColor))) {
        return engine::Color::FromRgba(*rgba);
    }
    engine::Log::Error("You set incorrect hex color value to this model! hexColor=" + hexColor);
    return engine::Color::Black();
}

}  // namespace game
