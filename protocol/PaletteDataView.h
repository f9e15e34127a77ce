#pragma once
// The palette data: the same JSON in the server's reply and in the local palette file.

#include <vector>

#include "engine/platform/JsonMapper.h"
#include "protocol/InstrumentView.h"

namespace protocol {

struct PaletteDataView {
    std::vector<InstrumentView> instruments;
};

JSON_RECORD(PaletteDataView, instruments);

}  // namespace protocol
