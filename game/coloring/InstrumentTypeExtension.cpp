/*
 * Turns instrument names from palette data into enum values through a fixed table, and tells
 * texture instruments from colour ones.
 */
#include "game/coloring/InstrumentTypeExtension.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace game {

namespace {

constexpr std::array<std::pair<const char*, INSTRUMENT_TYPE>, 7> kNames{{
    {"PENCIL", INSTRUMENT_TYPE::PENCIL},
    {"MARKER", INSTRUMENT_TYPE::MARKER},
    {"SPRAY", INSTRUMENT_TYPE::SPRAY},
    {"PAINTBRUSH", INSTRUMENT_TYPE::PAINTBRUSH},
    {"FILL", INSTRUMENT_TYPE::FILL},
    {"WALLPAPER", INSTRUMENT_TYPE::WALLPAPER},
    {"SPARKLES", INSTRUMENT_TYPE::SPARKLES},
}};

}  // namespace

INSTRUMENT_TYPE InstrumentTypeExtension::ToEnumInstrumentType(
    const std::string& strInstrumentType) {
    std::string upper = strInstrumentType;
    // toupper is undefined for negative char values, hence the unsigned char parameter. "Marker"
    // becomes "MARKER" and matches; nothing is trimmed, so "marker " with a trailing space gives
    // UNKNOWN.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const auto& [name, type] : kNames) {
        if (upper == name) {
            return type;
        }
    }
    return INSTRUMENT_TYPE::UNKNOWN;
}

bool InstrumentTypeExtension::IsTextureInstrument(INSTRUMENT_TYPE type) {
    return type == INSTRUMENT_TYPE::WALLPAPER || type == INSTRUMENT_TYPE::SPARKLES;
}

}  // namespace game
