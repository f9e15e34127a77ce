/*
 * Draws simple pictures pixel by pixel into RGBA textures and keeps them in the run's asset cache.
 * Each public method makes a key from its arguments and passes the cache a function that does the
 * drawing. Gradient fills its rows itself; the other pictures give Shape a coverage formula, which
 * Shape turns into alpha. A new argument that changes a picture must go into its key too, or
 * different pictures would share one texture.
 */
#include "game/app/ProceduralArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/core/RunAssetCache.h"

namespace game {

namespace {

// Rounds half up like lround for these non-negative values, without a library call per
// channel: the scenery is drawn while its scene is being built.
uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float Distance(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}

// The index counts pixels, not bytes; each pixel takes four bytes.
void Put(std::vector<uint8_t>& pixels, size_t index, engine::Color color) {
    pixels[index * 4] = Channel(color.r);
    pixels[index * 4 + 1] = Channel(color.g);
    pixels[index * 4 + 2] = Channel(color.b);
    pixels[index * 4 + 3] = Channel(color.a);
}

// Fills every pixel with the colour whose alpha is scaled by the coverage the shape gives
// for the pixel's centre.
template <class Coverage>
std::shared_ptr<engine::Texture> Shape(const char* name, int width, int height, engine::Color color,
                                       Coverage coverage) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampling at pixel centres keeps the shapes symmetrical. The formulas may return
            // values outside 0 to 1, because the clamp below cuts them off.
            float c = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            Put(pixels,
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x),
                color.WithAlpha(color.a * std::clamp(c, 0.0f, 1.0f)));
        }
    }
    return std::make_shared<engine::Texture>(name, width, height, std::move(pixels));
}

// The colon keeps neighbouring numbers apart, so 1 and 23 cannot read like 12 and 3. The six
// decimals of to_string are far finer than a step of 1/255, so colours that differ in an 8-bit
// channel get different keys.
std::string Key(const char* shape, std::initializer_list<float> values) {
    std::string key = shape;
    for (float value : values) {
        key += ":" + std::to_string(value);
    }
    return key;
}

std::string Key(const char* shape, std::initializer_list<float> values, engine::Color color) {
    return Key(shape, values) + Key("", {color.r, color.g, color.b, color.a});
}

}  // namespace

std::shared_ptr<engine::Texture> ProceduralArt::Gradient(int width, int height, engine::Color top,
                                                         engine::Color bottom) {
    const std::string key =
        Key("gradient", {1.0f * width, 1.0f * height}, top) + Key("", {}, bottom);
    return RunAssetCache::Texture(key, [=] {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y) {
            // Dividing by height - 1 makes the last row exactly the bottom colour: five rows give
            // 0, 0.25, 0.5, 0.75 and 1. A single row would divide by zero, so it takes the top
            // colour.
            float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
            engine::Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                            top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
            for (int x = 0; x < width; ++x) {
                Put(pixels,
                    static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x),
                    c);
            }
        }
        return std::make_shared<engine::Texture>("gradient", width, height, std::move(pixels));
    });
}

std::shared_ptr<engine::Texture> ProceduralArt::Disc(int diameter, engine::Color color) {
    return RunAssetCache::Texture(Key("disc", {1.0f * diameter}, color), [=] {
        float r = static_cast<float>(diameter) / 2;
        // Coverage falls from 1 to 0 over one pixel across the rim: with r = 5, a centre 4.5 away
        // is solid, 5 away is half covered and 5.5 away is clear.
        return Shape("disc", diameter, diameter, color,
                     [r](float x, float y) { return r - Distance(x - r, y - r) + 0.5f; });
    });
}

std::shared_ptr<engine::Texture> ProceduralArt::Rays(int diameter, int count, engine::Color color) {
    return RunAssetCache::Texture(Key("rays", {1.0f * diameter, 1.0f * count}, color), [=] {
        float r = static_cast<float>(diameter) / 2;
        // A count below 1 is treated as one wedge, which avoids dividing by zero. Twelve rays give
        // wedges of 30 degrees, lit for 15.
        float wedge = 2 * std::numbers::pi_v<float> / static_cast<float>(std::max(count, 1));
        return Shape("rays", diameter, diameter, color, [=](float x, float y) {
            float distance = Distance(x - r, y - r);
            // Adding pi moves the angle from -pi..pi to 0..2 pi, so that fmod below gives no
            // negative phase.
            float angle = std::atan2(y - r, x - r) + std::numbers::pi_v<float>;
            // Each wedge is lit in its first half and fades towards the rim.
            float phase = std::fmod(angle, wedge) / wedge;
            float lit = phase < 0.5f ? 1.0f : 0.0f;
            // The factor 1.5 keeps a ray solid up to a third of the radius; halfway out it is at
            // 0.75. Past the rim the value is negative and clamps to clear.
            return lit * (1 - distance / r) * 1.5f;
        });
    });
}

std::shared_ptr<engine::Texture> ProceduralArt::RoundedRect(int width, int height, int radius,
                                                            engine::Color color) {
    const std::string key = Key("rounded", {1.0f * width, 1.0f * height, 1.0f * radius}, color);
    return RunAssetCache::Texture(key, [=] {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // The radius is held to half the shorter side, beyond which opposite corners would
        // overlap.
        const float r = std::min({static_cast<float>(radius), w / 2, h / 2});
        return Shape("rounded", width, height, color, [=](float x, float y) {
            // Distance outside the inner rectangle whose grown outline is the shape's.
            const float dx = std::max({r - x, x - (w - r), 0.0f});
            // Both offsets are zero inside the inner rectangle. Along a straight side only one
            // counts: with r = 10, the outermost pixel gives 10 - 9.5 + 0.5 = 1, so sides stay
            // solid and only corners are softened.
            const float dy = std::max({r - y, y - (h - r), 0.0f});
            return r - Distance(dx, dy) + 0.5f;
        });
    });
}

std::shared_ptr<engine::Texture> ProceduralArt::Hill(int width, int height, engine::Color color) {
    return RunAssetCache::Texture(Key("hill", {1.0f * width, 1.0f * height}, color), [=] {
        float a = static_cast<float>(width) / 2;
        float b = static_cast<float>(height);
        return Shape("hill", width, height, color, [=](float x, float y) {
            // Offsets are fractions of the half-axes from the middle of the bottom edge, so the
            // rim lies at length 1.
            float dx = (x - a) / a;
            float dy = (b - y) / b;
            // Signed distance in pixels, roughly, so that the rim is antialiased.
            return (1 - std::sqrt(dx * dx + dy * dy)) * std::min(a, b) + 0.5f;
        });
    });
}

}  // namespace game
