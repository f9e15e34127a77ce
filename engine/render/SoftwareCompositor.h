#pragma once
// Draws upright textured quads straight into the pixels of the headless target, in place of
// the software renderer's blits, which stretch every scaled draw into a new surface first.
// Scaled quads are resampled once and the result kept while it is drawn frame after frame.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/BilinearResampler.h"

namespace engine {

// A picture to draw: rows from the top, four bytes a pixel (R, G, B, A), straight alpha.
struct CompositorSource {
    // Names the picture's cached resamples, which Forget drops.
    const void* owner = nullptr;
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel has full alpha.
    bool opaque = false;
};

// A rectangle with edges anywhere, x and y from the top-left corner, y going down.
struct FloatBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    bool operator==(const FloatBox&) const = default;
};

struct Rgba8 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
};

class SoftwareCompositor {
public:
    // The target's pixels: height rows from the top, pitch bytes apart, R, G, B, A bytes.
    SoftwareCompositor(uint8_t* pixels, int width, int height, int pitch);

    // Whether every pixel in the area of the picture has full alpha.
    static bool Opaque(const uint8_t* pixels, int width, const TexelBox& area);

    // Draws the source area of the picture (texels) onto the quad (target pixels), tinted and
    // blended over what is there. A pixel is covered when its centre lies inside the quad and
    // the clip; a quad of the source's own size copies texels, any other is filtered.
    void Draw(const CompositorSource& source, const FloatBox& area, const FloatBox& quad,
              const TexelBox& clip, Rgba8 tint);
    // The picture changed or went away: its cached resamples are dropped.
    void Forget(const void* owner);
    // Resamples that were not drawn during the frame before are dropped.
    void BeginFrame();

private:
    // What a resample depends on; a quad moved by whole pixels shares it.
    struct ResampleKey {
        const void* owner = nullptr;
        FloatBox area;
        float quadWidth = 0;
        float quadHeight = 0;
        // From the quad's top-left corner to the centre of the first pixel drawn.
        float offsetX = 0;
        float offsetY = 0;
        int width = 0;
        int height = 0;

        bool operator==(const ResampleKey&) const = default;
    };
    struct ResampleKeyHash {
        size_t operator()(const ResampleKey& key) const;
    };
    struct Resampled {
        std::vector<uint8_t> pixels;
        bool opaque = false;
        uint64_t lastFrame = 0;
    };

    const Resampled& Resample(const CompositorSource& source, const ResampleKey& key);
    // Blends rows of pixels, stride bytes apart, onto the visible box of the target.
    void Blend(const uint8_t* pixels, size_t stride, bool opaque, const TexelBox& visible,
               Rgba8 tint);

    uint8_t* pixels_;
    int width_;
    int height_;
    int pitch_;
    uint64_t frame_ = 0;
    std::unordered_map<ResampleKey, Resampled, ResampleKeyHash> resampled_;
};

}  // namespace engine
