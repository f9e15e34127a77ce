#pragma once
// The glittering points of a GlitterOverlay drawn as small stars: the star picture the screen
// draws each point with, and the same stars stamped into a picture of the page, so that a
// screenshot shows the glitter the child sees.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class GlitterStars {
public:
    // Points fainter than this are not worth a draw.
    static constexpr uint8_t kDimmest = 8;

    // The size in pixels of the star for points the given number of pixels apart: a little
    // more than the spacing, so that neighbouring points may just touch.
    static int Size(float pointSpacing);
    // A white star, size x size RGBA pixels: a soft dot with four rays, in the alpha only, so
    // that each point takes its colour from the tint it is drawn with.
    static std::vector<uint8_t> Pixels(int size);
    // Blends the overlay's lit points as stars over an opaque RGBA picture of the page (rows
    // top first, stride bytes apart), each overlay pixel standing for pointSpacing x
    // pointSpacing page pixels.
    static void Stamp(const Texture& overlay, int pointSpacing, uint8_t* rgba, int width,
                      int height, size_t stride);
};

}  // namespace engine
