#pragma once
// Helpers for the render tests: the dummy SDL drivers, and reading one pixel of a frame by
// screen coordinates.

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace render_test {

inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// The pixel at screen (x, y), y going up from the bottom row.
inline Rgba PixelAt(const std::vector<uint8_t>& rgba, int width, int height, int x, int y) {
    const size_t at = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// A picture of one colour, four bytes a pixel.
inline std::vector<uint8_t> Solid(int width, int height, Rgba color) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(color.r), static_cast<uint8_t>(color.g),
                                 static_cast<uint8_t>(color.b), static_cast<uint8_t>(color.a)});
    }
    return rgba;
}

}  // namespace render_test
