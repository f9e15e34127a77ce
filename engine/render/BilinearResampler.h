#pragma once
// Resamples part of a picture bilinearly, holding the edges of its source rectangle, the way a
// scaled blit with linear filtering does; the headless compositor draws scaled quads from it.

#include <cstdint>

namespace engine {

// Whole texels, x and y from the top-left corner; the right and bottom edges are outside.
struct TexelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int64_t area() const {
        return empty() ? 0 : static_cast<int64_t>(right - left) * (bottom - top);
    }
    bool operator==(const TexelBox&) const = default;

    static TexelBox Intersection(const TexelBox& a, const TexelBox& b) {
        return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    }
    // The smallest box holding both; an empty one adds nothing.
    static TexelBox Union(const TexelBox& a, const TexelBox& b) {
        if (a.empty()) {
            return b;
        }
        if (b.empty()) {
            return a;
        }
        return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    }
};

// Where the output pixels sample the picture: pixel (i, j) takes the point
// (originX + i * stepX, originY + j * stepY), in texels from the top-left corner.
struct SampleGrid {
    float originX = 0;
    float originY = 0;
    float stepX = 1;
    float stepY = 1;
    int width = 0;
    int height = 0;
};

class BilinearResampler {
public:
    // Writes grid.width x grid.height pixels (R, G, B, A rows, no gaps) to out. The picture has
    // pictureWidth pixels a row; samples outside the box take its nearest edge.
    static void Resample(const uint8_t* picture, int pictureWidth, const TexelBox& box,
                         const SampleGrid& grid, uint8_t* out);
    // Writes count pixels to out, sampled along a line from (x, y) in steps of (stepX, stepY),
    // texels from the top-left corner, for pictures drawn turned or mirrored.
    static void SampleLine(const uint8_t* picture, int pictureWidth, const TexelBox& box, float x,
                           float y, float stepX, float stepY, int count, uint8_t* out);
};

}  // namespace engine
