#pragma once
// Turns a picture's line art into a region map: every pixel gets the id of the area the
// visible lines enclose, so that a fill stops at the lines a child sees and reaches under them.

#include <optional>
#include <string>

#include "builder/BuildSettings.h"
#include "engine/assets/DecodedImage.h"

namespace builder {

struct RegionMap {
    // One grey channel: 0 the background, 1..regionCount-1 the other regions.
    engine::DecodedImage image;
    // Including the background.
    int regionCount = 0;
    // Line and seam pixels that took the id of their nearest area.
    long long reassignedPixels = 0;
};

class RegionMapBuilder {
public:
    // line is a straight RGBA picture of the line group. None, with the reason, when it is not.
    [[nodiscard]] static std::optional<RegionMap> Build(const engine::DecodedImage& line,
                                                        const RegionMapOptions& options,
                                                        std::string& error);
    // Nonzero where the line's coverage makes a line pixel.
    static std::vector<uint8_t> LineMask(const engine::DecodedImage& line,
                                         const RegionMapOptions& options);
};

}  // namespace builder
