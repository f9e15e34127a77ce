#pragma once
// Pictures drawn in code for the start screen, which shows before any content bundle is open:
// a sky, a sun with rays and rolling hills. Each is drawn once a run; they are shared and must
// not be painted on.

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace game {

class ProceduralArt {
public:
    // A vertical blend from top to bottom.
    static std::shared_ptr<engine::Texture> Gradient(int width, int height, engine::Color top,
                                                     engine::Color bottom);
    // A filled circle with an antialiased edge on a transparent square.
    static std::shared_ptr<engine::Texture> Disc(int diameter, engine::Color color);
    // Soft wedges around the centre, for the sun's rays.
    static std::shared_ptr<engine::Texture> Rays(int diameter, int count, engine::Color color);
    // A filled rectangle with antialiased round corners, for panels and buttons.
    static std::shared_ptr<engine::Texture> RoundedRect(int width, int height, int radius,
                                                        engine::Color color);
    // The upper half of an ellipse filling the texture, for a hill.
    static std::shared_ptr<engine::Texture> Hill(int width, int height, engine::Color color);
};

}  // namespace game
