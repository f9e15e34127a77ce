/*
 * Finds neighbouring pixels whose colours differ, drops those close enough to a drawn line, and
 * draws the rest into a copy of the line picture. One distance field, measured from the drawn
 * lines, picks the edge pixels; a second, measured from those pixels, gives the new line its width
 * and soft rim. Both pictures must have the same size, because a pixel index is used for either of
 * them.
 */
#include "builder/OutlineCompleter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "builder/DistanceField.h"
#include "builder/RegionMapBuilder.h"

namespace builder {

namespace {

// Keys of visible colours fill twelve bits, at most 0xFFF, so none of them can equal this value.
constexpr uint32_t kTransparent = 0xFFFFFFFFu;

}  // namespace

engine::DecodedImage OutlineCompleter::Complete(const engine::DecodedImage& color,
                                                const engine::DecodedImage& line,
                                                const RegionMapOptions& options) {
    const int width = line.width;
    const int height = line.height;
    const size_t count = size_t(width) * height;
    engine::DecodedImage completed = line;
    if (color.width != width || color.height != height || color.channels != 4 ||
        line.channels != 4 || color.pixels.size() != count * 4 || line.pixels.size() != count * 4) {
        return completed;
    }
    // Antialiasing blends two colours at their edge; four bits a channel keep the art's
    // colours apart, so that a blend makes one edge on either side of it, a line's width apart.
    std::vector<uint32_t> keys(count);
    for (size_t at = 0; at < count; ++at) {
        const uint8_t* c = &color.pixels[at * 4];
        keys[at] = c[3] < options.colorThreshold
                       ? kTransparent
                       : (uint32_t(c[0] >> 4) << 8) | (uint32_t(c[1] >> 4) << 4) | (c[2] >> 4);
    }
    const std::vector<uint16_t> toLine =
        DistanceField::SquaredWithin(RegionMapBuilder::LineMask(line, options), width, height,
                                     int(std::ceil(options.edgeLineDistance)));
    // The field holds squared distances, so the limit is squared as well.
    const double far = options.edgeLineDistance * options.edgeLineDistance;
    std::vector<uint8_t> edge(count, 0);
    bool any = false;
    const auto mark = [&](size_t a, size_t b) {
        if (keys[a] == keys[b]) {
            return;
        }
        // Each side of the edge is tested by itself, so near the limit one pixel may be marked
        // without the other.
        for (size_t at : {a, b}) {
            if (double(toLine[at]) > far) {
                edge[at] = 1;
                any = true;
            }
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            // Looking right and down visits each pair of neighbours once.
            if (x + 1 < width) {
                mark(at, at + 1);
            }
            if (y + 1 < height) {
                mark(at, at + width);
            }
        }
    }
    if (!any) {
        return completed;
    }
    // Coverage falls off over the last pixel of the line's half width, for a smooth edge.
    const double half = options.edgeLineWidth / 2;
    const std::vector<uint16_t> toEdge =
        DistanceField::SquaredWithin(edge, width, height, int(std::ceil(half + 0.5)));
    const double reach = (half + 0.5) * (half + 0.5);
    for (size_t at = 0; at < count; ++at) {
        if (double(toEdge[at]) >= reach) {
            continue;
        }
        const double coverage = std::clamp(half + 0.5 - std::sqrt(double(toEdge[at])), 0.0, 1.0);
        uint8_t* pixel = &completed.pixels[at * 4];
        const auto alpha = uint8_t(std::lround(coverage * 255));
        // A pixel changes only where the new line covers more than what is there, so drawn lines
        // are not thinned and crossing lines do not add up.
        if (alpha > pixel[3]) {
            pixel[0] = pixel[1] = pixel[2] = 0;
            pixel[3] = alpha;
        }
    }
    return completed;
}

}  // namespace builder
