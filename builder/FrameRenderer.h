#pragma once
// Draws a book's decorative frame for the catalog: a rounded border in the book's colour with
// the book's decoration in two corners, transparent inside so the page's thumbnail shows.

#include <array>
#include <cstdint>

#include "engine/assets/DecodedImage.h"

namespace builder {

class SvgArt;

class FrameRenderer {
public:
    static constexpr int kSide = 512;

    // Straight RGBA, kSide x kSide.
    static engine::DecodedImage Render(const SvgArt& decoration, std::array<uint8_t, 3> color);
};

}  // namespace builder
