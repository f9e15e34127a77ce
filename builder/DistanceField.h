#pragma once
// Exact squared Euclidean distances to the nearest marked pixel, for growing and shrinking the
// line mask by a disk and for measuring how far an area's edge lies from the lines.

#include <cstdint>
#include <vector>

namespace builder {

class DistanceField {
public:
    // Far beyond any picture, for pixels when nothing is marked.
    static constexpr int64_t kFar = int64_t(1) << 40;

    // mask is width x height, nonzero marks a pixel; the result is row by row like it.
    static std::vector<int64_t> Squared(const std::vector<uint8_t>& mask, int width, int height);
    // The pixels within radius of a marked pixel.
    static std::vector<uint8_t> Dilate(const std::vector<uint8_t>& mask, int width, int height,
                                       int radius);
    // Dilated, then shrunk back by the same disk: gaps narrower than the disk stay filled.
    static std::vector<uint8_t> Close(const std::vector<uint8_t>& mask, int width, int height,
                                      int radius);
};

}  // namespace builder
