#pragma once
// Draws into the line picture, as a thin antialiased line, every edge of the art's colour
// shapes that no drawn line follows: the chin a dog's lines leave open, a cow's spots, a
// rabbit's inner ears. So the areas the art marks are areas a child can see, and a fill stops
// only at lines.

#include "builder/BuildSettings.h"
#include "engine/assets/DecodedImage.h"

namespace builder {

class OutlineCompleter {
public:
    // color and line are straight RGBA pictures of one size; the result is line with the
    // missing edges drawn in black. line itself when the sizes differ.
    static engine::DecodedImage Complete(const engine::DecodedImage& color,
                                         const engine::DecodedImage& line,
                                         const RegionMapOptions& options);
};

}  // namespace builder
