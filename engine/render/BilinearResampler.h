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
};

}  // namespace engine
