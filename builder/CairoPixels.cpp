/*
 * Copies a cairo image surface into a four-channel DecodedImage. Each pixel is read as one 32-bit
 * word, and its colours are divided by its alpha on the way out.
 */
#include "builder/CairoPixels.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace builder {

namespace {

// Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. alpha
// must not be zero.
uint8_t Unpremultiply(uint32_t value, uint32_t alpha) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha));
}

}  // namespace

engine::DecodedImage CairoPixels::ToStraightRgba(cairo_surface_t* surface) {
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    engine::DecodedImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.channels = 4;
    image.pixels.resize(size_t(image.width) * image.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // Cairo's rows may be padded, so they step by stride; the output rows are packed.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* out = image.pixels.data() + size_t(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x, out += 4) {
            const uint32_t argb = row[x];
            const uint32_t alpha = argb >> 24;
            if (alpha == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            out[0] = Unpremultiply((argb >> 16) & 0xFF, alpha);
            out[1] = Unpremultiply((argb >> 8) & 0xFF, alpha);
            out[2] = Unpremultiply(argb & 0xFF, alpha);
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return image;
}

}  // namespace builder
