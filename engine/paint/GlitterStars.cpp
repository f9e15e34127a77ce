/*
 * Draws a four-rayed star by formula and blends it over a page picture once for each overlay point
 * that is bright enough. Size derives the star from the point spacing, Pixels makes its alpha, and
 * Stamp uses both before it walks the overlay.
 */
#include "engine/paint/GlitterStars.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kStarSpacings = 1.5f;
constexpr int kMinSize = 3;
constexpr int kMaxSize = 64;

uint8_t Mix(unsigned under, unsigned over, unsigned alpha) {
    // Adding 127 rounds to the nearest value; alpha 0 gives exactly under, and 255 exactly over.
    return static_cast<uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
}

}  // namespace

int GlitterStars::Size(float pointSpacing) {
    // A spacing of 8 gives a star of 12 pixels; a spacing of 100 would give 150 and is held at 64.
    return std::clamp(static_cast<int>(std::lround(pointSpacing * kStarSpacings)), kMinSize,
                      kMaxSize);
}

std::vector<uint8_t> GlitterStars::Pixels(int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 255);
    const float centre = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = std::abs(static_cast<float>(x) + 0.5f - centre) / centre;
            const float dy = std::abs(static_cast<float>(y) + 0.5f - centre) / centre;
            const float dot = std::max(0.0f, 1 - 2.5f * std::sqrt(dx * dx + dy * dy));
            const float rays = std::max(0.0f, 1 - dx - 6 * dy) + std::max(0.0f, 1 - dy - 6 * dx);
            // The dot and both rays overlap in the middle, so the sum is capped. At size 3 the
            // centre gets 255, its four side neighbours 85 and the corners 0.
            const float alpha = std::min(1.0f, dot + rays);
            pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return pixels;
}

void GlitterStars::Stamp(const Texture& overlay, int pointSpacing, uint8_t* rgba, int width,
                         int height, size_t stride) {
    const int size = Size(static_cast<float>(pointSpacing));
    const std::vector<uint8_t> star = Pixels(size);
    const uint8_t* point = overlay.pixels().data();
    for (int oy = 0; oy < overlay.height(); ++oy) {
        for (int ox = 0; ox < overlay.width(); ++ox, point += 4) {
            if (point[3] < kDimmest) {
                continue;
            }
            // The star is centred on the point's patch: at spacing 8 the first centre is 4 and a
            // 12-pixel star starts at -2, so the loops below skip its first two rows and columns.
            const int left = (2 * ox + 1) * pointSpacing / 2 - size / 2;
            const int top = (2 * oy + 1) * pointSpacing / 2 - size / 2;
            for (int sy = std::max(0, -top); sy < size && top + sy < height; ++sy) {
                const uint8_t* from = star.data() + static_cast<size_t>(sy) * size * 4;
                uint8_t* row = rgba + static_cast<size_t>(top + sy) * stride;
                for (int sx = std::max(0, -left); sx < size && left + sx < width; ++sx) {
                    const unsigned alpha = (from[sx * 4 + 3] * point[3] + 127) / 255;
                    uint8_t* target = row + static_cast<size_t>(left + sx) * 4;
                    for (int c = 0; c < 3; ++c) {
                        target[c] = Mix(target[c], point[c], alpha);
                    }
                }
            }
        }
    }
}

}  // namespace engine
