#pragma once
// The palette items of one instrument: colours for the drawing instruments, textures for
// wallpaper and sparkles.

#include <vector>

#include "game/coloring/ColorModel.h"
#include "game/coloring/InstrumentTypeExtension.h"
#include "game/coloring/PaintingTextureModel.h"
#include "protocol/InstrumentView.h"

namespace game {

class InstrumentModel {
public:
    INSTRUMENT_TYPE instrumentType = INSTRUMENT_TYPE::UNKNOWN;
    std::vector<ColorModel> colors;
    std::vector<PaintingTextureModel> paintingTextures;

    // The open items followed by the closed ones.
    static InstrumentModel FromView(const protocol::InstrumentView& view);

    std::vector<ColorModel> GetColors() const { return colors; }
    std::vector<PaintingTextureModel> GetPaintingTextures() const { return paintingTextures; }
};

}  // namespace game
