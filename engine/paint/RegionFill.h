#pragma once
// Fills one precomputed region of the paint layer with a colour. The region index already holds
// each region's runs along the rows, so no flood search and no test of a pixel is needed: the
// fill writes those runs.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/paint/PaintLayer.h"
#include "engine/paint/RegionIndex.h"

namespace engine {

class RegionFill {
public:
    // Every pixel of the region takes the colour (alpha included). Returns the rectangle it
    // wrote and marks it dirty; empty for kNone, an id without pixels or an index that does
    // not match the layer's size.
    static PixelRect Fill(PaintLayer& layer, const RegionIndex& regions, uint16_t id, Color color);

    // The colour as the layer stores it: R, G, B, A bytes, each channel clamped and rounded.
    static void ToBytes(Color color, uint8_t out[4]);
};

}  // namespace engine
