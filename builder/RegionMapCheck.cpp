/*
 * Measures a finished region map against the line picture it should follow. It rebuilds the closed
 * lines as the builder does, then tests two things: that borders between regions lie near a line,
 * and that no area enclosed by lines carries several ids. Sizes are counted along the way to tell
 * how much of the figure its largest region takes. The findings carry at most one fault, though
 * the numbers for both tests are filled in.
 */
#include "builder/RegionMapCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "builder/DistanceField.h"
#include "builder/RegionMapBuilder.h"

namespace builder {

namespace {

// The 4-connected areas of the unmarked pixels that hold more than one region id.
int SplitAreas(const std::vector<uint8_t>& closed, const engine::DecodedImage& map) {
    // Floods each area between the closed lines, as the builder's labelling does, and compares
    // every pixel's id with that of the starting pixel. An area counts once, however many ids it
    // holds.
    const int width = map.width;
    const int height = map.height;
    std::vector<uint8_t> seen(closed.size(), 0);
    std::vector<int64_t> stack;
    int split = 0;
    for (int64_t start = 0; start < int64_t(closed.size()); ++start) {
        if (closed[start] || seen[start]) {
            continue;
        }
        const uint8_t id = map.pixels[start];
        bool mixed = false;
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int64_t at = stack.back();
            stack.pop_back();
            mixed = mixed || map.pixels[at] != id;
            const int64_t x = at % width;
            const int64_t y = at / width;
            const int64_t neighbours[4] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1,
                                           y > 0 ? at - width : -1,
                                           y + 1 < height ? at + width : -1};
            for (int64_t next : neighbours) {
                if (next >= 0 && !seen[next] && !closed[next]) {
                    seen[next] = 1;
                    stack.push_back(next);
                }
            }
        }
        split += mixed ? 1 : 0;
    }
    return split;
}

}  // namespace

RegionMapFindings RegionMapCheck::Check(const engine::DecodedImage& line,
                                        const engine::DecodedImage& map,
                                        const RegionMapOptions& options) {
    RegionMapFindings findings;
    const int width = map.width;
    const int height = map.height;
    const size_t count = size_t(width) * height;
    // Everything below uses one index for both pictures, so a mismatch returns at once with the
    // other findings untouched.
    if (map.channels != 1 || map.pixels.size() != count || line.width != width ||
        line.height != height || line.channels != 4 || line.pixels.size() != count * 4) {
        findings.fault = "the region map and the outline differ in size";
        return findings;
    }
    const std::vector<uint8_t> closed = DistanceField::Close(
        RegionMapBuilder::LineMask(line, options), width, height, (options.gapWidth + 1) / 2);
    // Measured from the closed lines, so a border running through a closed gap counts as lying on
    // a line.
    const std::vector<int32_t> distance = DistanceField::Squared(closed, width, height);

    int64_t worst = 0;
    // One slot for each value a byte can hold, so any id in the map is a valid index.
    std::vector<int64_t> sizes(256, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            const uint8_t id = map.pixels[at];
            ++sizes[id];
            // The pixels on both sides of a border count, so a straight border of 10 pixels adds
            // 20 to edgePixels.
            const bool edge = (x > 0 && map.pixels[at - 1] != id) ||
                              (x + 1 < width && map.pixels[at + 1] != id) ||
                              (y > 0 && map.pixels[at - width] != id) ||
                              (y + 1 < height && map.pixels[at + width] != id);
            if (!edge) {
                continue;
            }
            ++findings.edgePixels;
            // Distances are squared: 9 stands for 3 pixels and 64 for 8.
            findings.edgeBeyond3 += distance[at] > 9 ? 1 : 0;
            findings.edgeBeyond8 += distance[at] > 64 ? 1 : 0;
            worst = std::max(worst, int64_t(distance[at]));
        }
    }
    findings.worstEdgeDistance = std::sqrt(double(worst));
    findings.splitAreas = SplitAreas(closed, map);
    // Id 0 is the background, so it is taken out here and skipped in the search for the largest.
    // Of 1000 pixels with 400 background and a largest region of 300, the share is 300 / 600 =
    // 0.5.
    const int64_t figure = int64_t(count) - sizes[0];
    const int64_t largest = *std::max_element(sizes.begin() + 1, sizes.end());
    findings.largestShare = figure > 0 ? double(largest) / double(figure) : 1.0;
    // Also true for a map that is all background, where both are 0 and the share above is set to
    // 1.
    findings.oneArea = largest == figure;

    // A border far from any line is reported first; split areas are named only when the distances
    // are within tolerance.
    if (findings.worstEdgeDistance > kEdgeTolerance) {
        findings.fault = std::to_string(findings.edgeBeyond3) +
                         " edge pixels lie more than 3 px from any line, up to " +
                         std::to_string(int(std::lround(findings.worstEdgeDistance))) + " px";
    } else if (findings.splitAreas > 0) {
        findings.fault = std::to_string(findings.splitAreas) +
                         " areas closed by lines are split by an invisible edge";
    }
    return findings;
}

}  // namespace builder
