/*
 * Loads one SVG with librsvg and rasterises it through cairo. Load works out the document's size,
 * then makes a trial rendering to find the box the picture covers. Render fits that box, not the
 * document, into the requested size, and draws one layer or everything. The trial draws the whole
 * document, so each layer is placed alike for the same size and margin.
 */
#include "builder/SvgArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "builder/CairoPixels.h"

namespace builder {

namespace {

// The side of the trial rendering that finds where a picture draws.
constexpr int kMeasureSide = 1024;

// Tries the size in pixels, then the viewBox size, and last 72 x 72, so both sides are positive
// and InkOf can divide by them. The viewBox origin is dropped: the rectangle says where the
// document goes on the canvas, and librsvg maps the viewBox into it.
RsvgRectangle Viewport(RsvgHandle* handle) {
    double width = 0;
    double height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 &&
        height > 0) {
        return {0, 0, width, height};
    }
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        return {0, 0, viewBox.width, viewBox.height};
    }
    return {0, 0, 72, 72};
}

// librsvg 2.54 reports a group's ink extents from the origin, so they come from a trial
// rendering instead: the covered pixels, one pixel wider on every side.
RsvgRectangle InkOf(RsvgHandle* handle, const RsvgRectangle& viewport) {
    // The longer side becomes 1024 pixels: a 72 x 36 viewport gives a scale of about 14.2 and a
    // surface of about 1024 x 512.
    const double scale = kMeasureSide / std::max(viewport.width, viewport.height);
    const int width = std::max(1, int(std::ceil(viewport.width * scale)));
    const int height = std::max(1, int(std::ceil(viewport.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte. Faintly
            // covered edge pixels count too.
            if ((row[x] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    cairo_surface_destroy(surface);
    // right is still -1 when nothing was drawn; the viewport then stands in, so the box never has
    // a zero side.
    if (right < 0) {
        return viewport;
    }
    // Covered columns 100 to 199 give a start of 99 and a width of 102 pixels, before dividing
    // back into document units.
    return {(left - 1) / scale, (top - 1) / scale, (right - left + 3) / scale,
            (bottom - top + 3) / scale};
}

}  // namespace

std::unique_ptr<SvgArt> SvgArt::Load(const std::filesystem::path& file, std::string& error) {
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &failure);
    if (handle == nullptr) {
        error = "cannot read " + file.string() + ": " +
                (failure != nullptr ? failure->message : "unknown error");
        if (failure != nullptr) {
            g_error_free(failure);
        }
        return nullptr;
    }
    std::unique_ptr<SvgArt> art(new SvgArt());
    art->handle_ = handle;
    const RsvgRectangle viewport = Viewport(handle);
    const RsvgRectangle ink = InkOf(handle, viewport);
    art->viewport_ = {viewport.x, viewport.y, viewport.width, viewport.height};
    art->ink_ = {ink.x, ink.y, ink.width, ink.height};
    return art;
}

std::filesystem::path SvgArt::FileOf(const std::filesystem::path& artDir, const std::string& code) {
    return artDir / "color" / "svg" / (code + ".svg");
}

SvgArt::~SvgArt() {
    if (handle_ != nullptr) {
        g_object_unref(handle_);
    }
}

engine::DecodedImage SvgArt::Render(Layer layer, int width, int height, float margin) const {
    engine::DecodedImage image;
    if (width <= 0 || height <= 0) {
        return image;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);

    // The cap of 0.49 leaves 2% of the shorter side, so the scale stays positive. For 200 x 100
    // with margin 0.1 the inset is 10; ink of 60 x 40 then gets min(180 / 60, 80 / 40) = 2.
    const double inset = std::clamp(margin, 0.0f, 0.49f) * std::min(width, height);
    const double scale =
        std::min((width - 2 * inset) / ink_.width, (height - 2 * inset) / ink_.height);
    const RsvgRectangle viewport{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    // Cairo applies the last transform first: the ink's centre moves to the origin, is scaled,
    // then lands in the middle of the image. The viewport must be the one InkOf used, as ink_ is
    // measured in its coordinates.
    cairo_translate(cr, width / 2.0, height / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(ink_.x + ink_.width / 2), -(ink_.y + ink_.height / 2));
    switch (layer) {
        case Layer::COLOR:
            rsvg_handle_render_layer(handle_, cr, "#color", &viewport, nullptr);
            break;
        case Layer::LINE:
            rsvg_handle_render_layer(handle_, cr, "#line", &viewport, nullptr);
            break;
        case Layer::BOTH:
            rsvg_handle_render_document(handle_, cr, &viewport, nullptr);
            break;
    }
    cairo_destroy(cr);
    image = CairoPixels::ToStraightRgba(surface);
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace builder
