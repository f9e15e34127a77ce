#pragma once
// The palette items of one instrument, as kept in the palette data.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct InstrumentView {
    // Instrument name in any letter case.
    std::string strInstrumentType;
    // Colours as six hexadecimal digits RRGGBB, without "#".
    std::vector<std::string> openColors;
    std::vector<std::string> closedColors;
    // Texture ids.
    std::vector<int32_t> openPaintingTextures;
    std::vector<int32_t> closedPaintingTextures;
};

JSON_RECORD(InstrumentView, strInstrumentType, openColors, closedColors, openPaintingTextures,
            closedPaintingTextures);

}  // namespace protocol
