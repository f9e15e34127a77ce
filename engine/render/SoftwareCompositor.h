#pragma once
// Draws textured and solid quads straight into the pixels of the renderer's target. Upright
// scaled quads are resampled once and the result kept while they stay on the screen; turned
// and mirrored ones are sampled pixel by pixel inside their edges.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector2.h"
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

    bool operator==(const Rgba8&) const = default;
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
    // The same for a quad of any shape: corners in target pixels, y going down, in the order
    // of the picture's bottom-left, top-left, top-right and bottom-right corners. Without a
    // source the quad is filled with the tint.
    void DrawQuad(const CompositorSource* source, const FloatBox& area,
                  const std::array<Vector2, 4>& corners, const TexelBox& clip, Rgba8 tint);
    // Sets every pixel of the box to the colour, blending nothing.
    void Fill(const TexelBox& box, Rgba8 color);
    // The upright quad is still on the screen though not drawn again: its resample stays.
    void Keep(const CompositorSource& source, const FloatBox& area, const FloatBox& quad);
    // The picture changed or went away: its cached resamples are dropped.
    void Forget(const void* owner);
    // Resamples neither drawn nor kept during the frame before are dropped.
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

    // What the quad's resample depends on, and the pixels of the target it covers on the
    // screen, the clip aside; false when it covers none.
    bool KeyOf(const CompositorSource& source, const FloatBox& area, const FloatBox& quad,
               ResampleKey& key, TexelBox& covered) const;
    const Resampled& Resample(const CompositorSource& source, const ResampleKey& key);
    // Samples and blends the rows of a convex polygon whose texels follow an affine map: the
    // anchor point shows anchorTexel, and a pixel to the right or below adds alongX or alongY.
    void FillPolygon(const CompositorSource* source, const TexelBox& box, const Vector2* points,
                     int count, const TexelBox& clip, Vector2 anchor, Vector2 anchorTexel,
                     Vector2 alongX, Vector2 alongY, Rgba8 tint);
    // Blends rows of pixels, stride bytes apart, onto the visible box of the target.
    void Blend(const uint8_t* pixels, size_t stride, bool opaque, const TexelBox& visible,
               Rgba8 tint);

    uint8_t* pixels_;
    int width_;
    int height_;
    int pitch_;
    uint64_t frame_ = 0;
    std::unordered_map<ResampleKey, Resampled, ResampleKeyHash> resampled_;
    // One row of samples or of a solid colour on its way to the target.
    std::vector<uint8_t> row_;
};

}  // namespace engine
