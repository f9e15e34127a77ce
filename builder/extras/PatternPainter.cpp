/*
 * Computes RGBA images pixel by pixel from formulas. Wallpaper asks ShapeOf for an inside-test,
 * samples it several times per pixel and turns the hit count into a colour through Mix. Sparkles
 * and GlitterFrame instead draw places and sizes from a seeded generator through Unit and stamp
 * them with Twinkle. Nothing is kept between calls but the constant list of names.
 */
#include "builder/extras/PatternPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace builder {

namespace {

constexpr int kSamples = 4;
constexpr double kPi = std::numbers::pi;

// Inside-test in tile coordinates 0..1; shapes are laid out in cells so that the tile wraps.
using Shape = std::function<bool(double u, double v)>;

// Position inside a cell of a grid of n x n cells, -0.5..0.5, with every other row shifted by
// half a cell when staggered.
std::pair<double, double> InCell(double u, double v, int n, bool staggered) {
    // With n = 4, staggered, u = 0.9 and v = 0.3, y is 1.2, so row 1 is shifted: x becomes 3.6 +
    // 0.5 = 4.1 and the result is (-0.4, -0.3). Dropping the whole part lets a shifted cell run
    // off the right edge and go on at the left.
    double y = v * n;
    const int row = static_cast<int>(std::floor(y));
    double x = u * n + ((staggered && (row % 2) != 0) ? 0.5 : 0.0);
    x -= std::floor(x);
    y -= std::floor(y);
    return {x - 0.5, y - 0.5};
}

bool InStar(double x, double y, double outer, double inner, int points) {
    // Even-odd test against the outline of alternating tips and inner corners, tip upwards.
    const int corners = points * 2;
    const auto corner = [&](int k) {
        const double radius = k % 2 == 0 ? outer : inner;
        // Neighbouring corners lie half a point apart, 36 degrees for five points. y grows
        // downwards, hence the minus that puts corner 0 at the top.
        const double angle = kPi * k / points;
        return std::pair{radius * std::sin(angle), -radius * std::cos(angle)};
    };
    bool inside = false;
    for (int i = 0, j = corners - 1; i < corners; j = i++) {
        const auto [xi, yi] = corner(i);
        const auto [xj, yj] = corner(j);
        // The first test holds only for an edge that crosses the height y, which also keeps yj -
        // yi from being zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

bool InHeart(double x, double y, double scale) {
    const double a = x / scale;
    // Flips y, as rows grow downwards, and moves the heart down by a quarter of scale. The cubic
    // below is zero on the outline and negative inside.
    const double b = -y / scale + 0.25;
    const double term = a * a + b * b - 1;
    return term * term * term - a * a * b * b * b <= 0;
}

// An unknown name gives an empty function, which Wallpaper turns into no image. A new shape needs
// its name in Patterns() too, and has to match at 0 and 1 in both u and v for the tile to wrap.
Shape ShapeOf(const std::string& pattern) {
    if (pattern == "stripes") {
        return [](double u, double v) { return std::fmod(u + v, 0.25) < 0.125; };
    }
    if (pattern == "dots") {
        return [](double u, double v) {
            const auto [x, y] = InCell(u, v, 4, true);
            return std::hypot(x, y) < 0.28;
        };
    }
    if (pattern == "checks") {
        return [](double u, double v) {
            return (static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2 == 0;
        };
    }
    if (pattern == "stars") {
        return [](double u, double v) {
            const auto [x, y] = InCell(u, v, 3, true);
            return InStar(x, y, 0.42, 0.18, 5);
        };
    }
    if (pattern == "hearts") {
        return [](double u, double v) {
            const auto [x, y] = InCell(u, v, 3, true);
            return InHeart(x, y, 0.3);
        };
    }
    if (pattern == "waves") {
        return [](double u, double v) {
            const double wave = 0.06 * std::sin(2 * kPi * 2 * u);
            // fmod keeps the sign of its argument and wave goes down to -0.06, so 1 is added;
            // being four whole periods, it shifts nothing.
            return std::fmod(v + wave + 1, 0.25) < 0.11;
        };
    }
    if (pattern == "zigzag") {
        return [](double u, double v) {
            const double phase = std::fmod(u * 4, 1.0);
            const double zig = 0.08 * (phase < 0.5 ? phase : 1 - phase) * 2;
            return std::fmod(v + zig + 1, 0.25) < 0.1;
        };
    }
    if (pattern == "flowers") {
        return [](double u, double v) {
            const auto [x, y] = InCell(u, v, 3, true);
            const double radius = std::hypot(x, y);
            const double petals = 0.3 + 0.12 * std::cos(5 * std::atan2(y, x));
            // The outline runs between 0.18 and 0.42, so the ring cut out here lies within the
            // petals and leaves a round centre standing apart.
            return radius < petals && !(radius > 0.08 && radius < 0.12);
        };
    }
    return {};
}

uint8_t Mix(uint8_t a, uint8_t b, double t) {
    // The bytes are promoted to int, so b may be below a: 200 to 100 at 0.25 gives 175. Clamping t
    // keeps the result between a and b.
    return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

engine::DecodedImage Blank(int size) {
    engine::DecodedImage image;
    image.width = size;
    image.height = size;
    image.channels = 4;
    image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    return image;
}

// Adds a soft four-pointed twinkle of the given brightness, wrapping around the tile's edges.
void Twinkle(engine::DecodedImage& image, double cx, double cy, double radius, double brightness) {
    const int size = image.width;
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double ax = std::abs(dx + 0.5 - (cx - std::floor(cx)));
            const double ay = std::abs(dy + 0.5 - (cy - std::floor(cy)));
            // A cross of two thin diamonds with a round glow in the middle.
            const double cross = std::max(1 - (ax / radius + ay / (radius * 0.18)),
                                          1 - (ay / radius + ax / (radius * 0.18)));
            const double glow = 1 - std::hypot(ax, ay) / (radius * 0.35);
            const double value = std::clamp(std::max(cross, glow), 0.0, 1.0) * brightness;
            if (value <= 0) {
                continue;
            }
            // % can give a negative remainder, so size is added and % taken again: in a tile of
            // 64, column -2 becomes 62.
            const int x = ((static_cast<int>(cx) + dx) % size + size) % size;
            const int y = ((static_cast<int>(cy) + dy) % size + size) % size;
            uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = 255;
            }
            // Where twinkles overlap, the brighter one wins rather than the last one drawn.
            pixel[3] = std::max(pixel[3], static_cast<uint8_t>(std::lround(value * 255)));
        }
    }
}

// The generator's own output is fixed by the standard, unlike the distributions', so the
// textures come out the same on every machine.
double Unit(std::mt19937& random) {
    // Dividing by 2 to the power of 32 gives 0 up to but not including 1, so a position scaled by
    // size stays inside the tile.
    return random() / 4294967296.0;
}

}  // namespace

const std::vector<std::string>& PatternPainter::Patterns() {
    static const std::vector<std::string> patterns{"stripes", "dots",  "checks", "stars",
                                                   "hearts",  "waves", "zigzag", "flowers"};
    return patterns;
}

std::optional<engine::DecodedImage> PatternPainter::Wallpaper(const std::string& pattern, int size,
                                                              Rgb back, Rgb front) {
    const Shape shape = ShapeOf(pattern);
    if (!shape || size <= 0) {
        return std::nullopt;
    }
    engine::DecodedImage image = Blank(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, so u and v stay strictly
                    // between 0 and 1.
                    const double u = (x + (sx + 0.5) / kSamples) / size;
                    const double v = (y + (sy + 0.5) / kSamples) / size;
                    inside += shape(u, v) ? 1 : 0;
                }
            }
            const double coverage = static_cast<double>(inside) / (kSamples * kSamples);
            uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = Mix(back[c], front[c], coverage);
            }
            pixel[3] = 255;
        }
    }
    return image;
}

engine::DecodedImage PatternPainter::Sparkles(int size, Rgb from, Rgb to, uint32_t seed) {
    engine::DecodedImage image = Blank(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A periodic blend, so that the tile wraps.
            const double t =
                0.5 + 0.25 * (std::sin(2 * kPi * x / size) + std::cos(2 * kPi * y / size));
            uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = Mix(from[c], to[c], t);
            }
            pixel[3] = 255;
        }
    }
    std::mt19937 random(seed);
    // Specks go on a transparent layer of their own because Twinkle writes plain white and leaves
    // the strength in alpha; the last loop uses that alpha to blend the tile towards white.
    engine::DecodedImage specks = Blank(size);
    const int count = size * size / 400;
    for (int i = 0; i < count; ++i) {
        Twinkle(specks, Unit(random) * size, Unit(random) * size, 2 + Unit(random) * 4,
                0.6 + 0.4 * Unit(random));
    }
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const double alpha = specks.pixels[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c) {
            image.pixels[i + c] = Mix(image.pixels[i + c], 255, alpha);
        }
    }
    return image;
}

engine::DecodedImage PatternPainter::GlitterFrame(int size, int frame, int frames, uint32_t seed) {
    engine::DecodedImage image = Blank(size);
    std::mt19937 random(seed);
    const int count = std::max(1, size * size / 900);
    for (int i = 0; i < count; ++i) {
        // None of these four draws depends on frame, so with the same size and seed a twinkle
        // keeps its place, phase and full radius from frame to frame.
        const double x = Unit(random) * size;
        const double y = Unit(random) * size;
        const double phase = Unit(random);
        const double radius = 3 + Unit(random) * 6;
        // In frame 2 of 8 a phase of 0.5 gives t = 0.75 and a brightness of 0.5; a twinkle is dark
        // at t = 0 and brightest at 0.5.
        const double t = std::fmod(static_cast<double>(frame) / std::max(frames, 1) + phase, 1.0);
        // Each twinkle lights up and goes out once a loop.
        const double brightness = std::max(0.0, std::sin(kPi * t * 2 - kPi / 2) * 0.5 + 0.5);
        if (brightness > 0.05) {
            Twinkle(image, x, y, radius * (0.5 + 0.5 * brightness), brightness);
        }
    }
    return image;
}

}  // namespace builder
