#pragma once
// Draws the painting textures in code: tileable wallpaper patterns, the sparkles brush's
// glittering colours and the frames of the glitter overlay that twinkles over sparkle strokes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DecodedImage.h"

namespace builder {

class PatternPainter {
public:
    using Rgb = std::array<uint8_t, 3>;

    // The patterns Wallpaper knows.
    static const std::vector<std::string>& Patterns();

    // An opaque size x size tile whose left and right, top and bottom edges meet seamlessly:
    // the pattern in front over back. None for a pattern that is not in Patterns().
    static std::optional<engine::DecodedImage> Wallpaper(const std::string& pattern, int size,
                                                         Rgb back, Rgb front);
    // An opaque tile that blends from one colour to the other, strewn with bright specks.
    static engine::DecodedImage Sparkles(int size, Rgb from, Rgb to, uint32_t seed);
    // Frame number frame of frames: transparent, with four-pointed white twinkles that grow
    // and fade at their own phase, so that the frames played in a loop shimmer.
    static engine::DecodedImage GlitterFrame(int size, int frame, int frames, uint32_t seed);
};

}  // namespace builder
