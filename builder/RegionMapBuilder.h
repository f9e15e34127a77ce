#pragma once
// Turns a picture's colour shapes and line art into a region map: every pixel gets the id of
// the fillable area it belongs to, so that a fill stops at the lines and reaches under them.

#include <optional>
#include <string>

#include "engine/assets/DecodedImage.h"

namespace builder {

struct RegionMapOptions {
    // Line coverage (alpha) above this makes a pixel a line pixel.
    int lineThreshold = 128;
    // Colour coverage (alpha) below this counts as transparent.
    int colorThreshold = 128;
    // A component smaller than this fraction of the picture, or with too little inside that is
    // not edge (antialias seams), is merged into a neighbour.
    double minRegionFraction = 0.0002;
    // The most regions besides the background; the smallest are merged first beyond it.
    int maxRegions = 255;
};

struct RegionMap {
    // One grey channel: 0 the background, 1..regionCount-1 the other regions.
    engine::DecodedImage image;
    // Including the background.
    int regionCount = 0;
    // Line pixels and merged-away specks that took the id of their nearest region.
    long long reassignedPixels = 0;
};

class RegionMapBuilder {
public:
    // color and line are straight RGBA pictures of the same size (the colour group and the
    // line group of one picture). None, with the reason, when they do not match.
    [[nodiscard]] static std::optional<RegionMap> Build(const engine::DecodedImage& color,
                                                        const engine::DecodedImage& line,
                                                        const RegionMapOptions& options,
                                                        std::string& error);
};

}  // namespace builder
