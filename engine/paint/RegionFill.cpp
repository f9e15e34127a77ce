/*
 * Overwrites a region's pixels with one colour, without blending: the size and id check comes
 * first, then the row pattern is built, copied into each run, and the region's bounds are marked
 * dirty.
 */
#include "engine/paint/RegionFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

bool Matches(const PaintLayer& layer, const RegionIndex& regions, uint16_t id) {
    // Runs are in index coordinates and copied unclipped, so an index of another size could write
    // outside the layer.
    return id != RegionIndex::kNone && !layer.empty() && regions.width() == layer.width() &&
           regions.height() == layer.height() && regions.PixelCount(id) > 0;
}

}  // namespace

void RegionFill::ToBytes(Color color, uint8_t out[4]) {
    const float channels[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        // Halves round away from zero: 0.5 gives 127.5, stored as 128.
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
    }
}

PixelRect RegionFill::Fill(PaintLayer& layer, const RegionIndex& regions, uint16_t id,
                           Color color) {
    if (!Matches(layer, regions, id)) {
        return {};
    }
    const PixelRect bounds = regions.Bounds(id);
    // One row of the colour, so every run is a single copy.
    uint8_t rgba[4];
    ToBytes(color, rgba);
    // No run is longer than the tight bounds are wide, so this pattern covers the longest.
    std::vector<uint8_t> pattern(static_cast<size_t>(bounds.width) * 4);
    for (size_t i = 0; i < pattern.size(); i += 4) {
        std::memcpy(pattern.data() + i, rgba, 4);
    }
    for (const RegionSpan& span : regions.Spans(id)) {
        std::memcpy(layer.Row(span.y) + static_cast<size_t>(span.x) * 4, pattern.data(),
                    static_cast<size_t>(span.length) * 4);
    }
    layer.MarkDirty(bounds);
    return bounds;
}

}  // namespace engine
