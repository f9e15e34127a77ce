#pragma once
// A painting tool described as data: the brush buttons store its name in the preferences, and
// the stroke renderer reads its size and feel.

#include <string>

namespace engine {

enum class BrushKind { PENCIL, MARKER, PAINTBRUSH, SPRAY, FILL, WALLPAPER, SPARKLES };

struct Brush {
    std::string name;
    BrushKind kind = BrushKind::PENCIL;
    // Diameter of one dab in page pixels.
    float size = 8;
    // 1 is a hard edge; 0 fades from the centre to the rim.
    float hardness = 1;
    // Distance between dabs as a fraction of the size.
    float spacing = 0.25f;
    float opacity = 1;
    // Scatter of particles or dabs as a fraction of the size.
    float jitter = 0;
};

}  // namespace engine
