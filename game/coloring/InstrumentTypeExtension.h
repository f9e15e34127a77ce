#pragma once
// The seven instruments of the coloring screen and the reading of their names in palette data.

#include <string>

#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(INSTRUMENT_TYPE, UNKNOWN = -1, PENCIL = 0, MARKER = 1, SPRAY = 2, PAINTBRUSH = 3,
          FILL = 4, WALLPAPER = 5, SPARKLES = 6);

class InstrumentTypeExtension {
public:
    // Any letter case; a text that names no instrument gives UNKNOWN.
    static INSTRUMENT_TYPE ToEnumInstrumentType(const std::string& strInstrumentType);
    // WALLPAPER and SPARKLES hold textures, every other instrument holds colours.
    static bool IsTextureInstrument(INSTRUMENT_TYPE type);
};

}  // namespace game
