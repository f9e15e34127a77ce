#pragma once
// Finds what of the target a frame changes against the one it shows: draws that moved, came,
// went or changed their order, and the changed texels of pictures that stayed in place.

#include <vector>

#include "engine/render/DamageRegion.h"
#include "engine/render/DrawCommand.h"

namespace engine {

class FrameDiff {
public:
    // How far ahead a draw that differs looks for its match, which lets a draw come or go
    // without marking every draw after it.
    static constexpr size_t kLookAhead = 8;

    static void Damage(const std::vector<DrawCommand>& shown, const std::vector<DrawCommand>& next,
                       DamageRegion& damage);
    // Rows a turned quad's reach is cut into, so that the corners of its box are left alone.
    static constexpr int kBand = 32;

    // The target pixels that the command may touch, as a few boxes.
    static void AddReach(const DrawCommand& command, DamageRegion& damage);
    // The target pixels that the command's changed texels may reach.
    static TexelBox ChangedBounds(const DrawCommand& command);
};

}  // namespace engine
