#pragma once
// Hands a cairo picture over as the engine's pixels.

#include "engine/assets/DecodedImage.h"

typedef struct _cairo_surface cairo_surface_t;

namespace builder {

class CairoPixels {
public:
    // Cairo keeps premultiplied ARGB in native-endian words; this gives straight RGBA.
    static engine::DecodedImage ToStraightRgba(cairo_surface_t* surface);
};

}  // namespace builder
