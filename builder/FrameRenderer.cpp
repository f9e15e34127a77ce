/*
 * Strokes a rounded border in three passes on a cairo surface, converts the surface to straight
 * RGBA and lays the rendered decoration over two opposite corners. The strokes have to be done
 * before the conversion, and the conversion before the surface is destroyed. Compositing comes
 * last because it works on straight alpha, while cairo's ARGB32 surface holds premultiplied
 * colours.
 */
#include "builder/FrameRenderer.h"

#include <cairo.h>

#include <cmath>

#include "builder/CairoPixels.h"
#include "builder/SvgArt.h"

namespace builder {

namespace {

// Distances in pixels of the finished picture. A stroke is centred on its path, so the path runs
// at 14 + 30 / 2 = 29 and the coloured band covers 14 to 44 from the edge.
constexpr double kInset = 14;
constexpr double kBorder = 30;
constexpr double kRadius = 64;
constexpr int kDecorationSide = 136;

// With y pointing down the arcs run clockwise from the top right corner, and cairo joins each to
// the next with a straight side. cairo_stroke clears the path, so Render builds it again for every
// pass.
void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Straight-alpha "over" of one picture onto another at (left, top).
void Composite(engine::DecodedImage& target, const engine::DecodedImage& source, int left,
               int top) {
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const int tx = left + x;
            const int ty = top + y;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) {
                continue;
            }
            const uint8_t* s = &source.pixels[(size_t(y) * source.width + x) * 4];
            uint8_t* t = &target.pixels[(size_t(ty) * target.width + tx) * 4];
            const double sa = s[3] / 255.0;
            const double ta = t[3] / 255.0;
            const double outA = sa + ta * (1 - sa);
            // Two fully transparent pixels have no colour to mix, and the division below would be
            // by zero.
            if (outA <= 0) {
                continue;
            }
            // Each colour counts by its share of the resulting alpha: 200 at alpha 128 over an
            // opaque 100 gives 150.
            for (int c = 0; c < 3; ++c) {
                t[c] = uint8_t(std::lround((s[c] * sa + t[c] * ta * (1 - sa)) / outA));
            }
            t[3] = uint8_t(std::lround(outA * 255));
        }
    }
}

}  // namespace

engine::DecodedImage FrameRenderer::Render(const SvgArt& decoration, std::array<uint8_t, 3> color) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    const double r = color[0] / 255.0;
    const double g = color[1] / 255.0;
    const double b = color[2] / 255.0;
    const double middle = kInset + kBorder / 2;
    const double side = kSide - 2 * middle;

    // A darker rim keeps a light colour visible on a light background.
    RoundedRectangle(cr, middle, middle, side, side, kRadius);
    // Six pixels wider than the band drawn over it, so the rim shows 3 pixels on either side.
    cairo_set_line_width(cr, kBorder + 6);
    cairo_set_source_rgb(cr, r * 0.6, g * 0.6, b * 0.6);
    cairo_stroke(cr);
    RoundedRectangle(cr, middle, middle, side, side, kRadius);
    cairo_set_line_width(cr, kBorder);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_stroke(cr);
    RoundedRectangle(cr, middle, middle, side, side, kRadius);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    cairo_destroy(cr);

    engine::DecodedImage frame = CairoPixels::ToStraightRgba(surface);
    cairo_surface_destroy(surface);

    const engine::DecodedImage art =
        decoration.Render(SvgArt::Layer::BOTH, kDecorationSide, kDecorationSide, 0.02f);
    Composite(frame, art, 0, 0);
    Composite(frame, art, kSide - kDecorationSide, kSide - kDecorationSide);
    return frame;
}

}  // namespace builder
