#pragma once
// Exact squared Euclidean distances to the nearest marked pixel, for growing and shrinking the
// line mask by a disk and for measuring how far an area's edge lies from the lines.

#include <cstdint>
#include <vector>

namespace builder {

class DistanceField {
public:
    // Beyond any picture up to 32767 pixels a side, for pixels when nothing is marked.
    static constexpr int32_t kFar = 1 << 30;

    // mask is width x height, nonzero marks a pixel; the result is row by row like it.
    static std::vector<int32_t> Squared(const std::vector<uint8_t>& mask, int width, int height);
    // Squared distances that are exact up to radius and larger than radius squared beyond it:
    // for the small disks of growing and shrinking, far cheaper than the whole field.
    static std::vector<uint16_t> SquaredWithin(const std::vector<uint8_t>& mask, int width,
                                               int height, int radius);
    // The pixels within radius (at most 127) of a marked pixel.
    static std::vector<uint8_t> Dilate(const std::vector<uint8_t>& mask, int width, int height,
                                       int radius);
    // Dilated, then shrunk back by the same disk: gaps narrower than the disk stay filled.
    static std::vector<uint8_t> Close(const std::vector<uint8_t>& mask, int width, int height,
                                      int radius);
};

}  // namespace builder
