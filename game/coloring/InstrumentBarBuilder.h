#pragma once
// Builds the coloring screen's instrument bar: the seven instrument buttons, each with its
// brush, highlight frame and colour indicator, in one-of-seven toggles, plus the bridge that
// hands the palette's choice to the canvas.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/paint/LineConfig.h"
#include "engine/render/Sprite.h"
#include "game/coloring/ChangeBrushOnClickController.h"
#include "game/coloring/ChangePaintingColorController.h"
#include "game/coloring/FrameController.h"
#include "game/coloring/InstrumentColorController.h"

namespace engine {
class GameObject;
}

namespace game {

// What the bar is made of, in bar order.
struct InstrumentBar {
    std::vector<ChangeBrushOnClickController*> buttons;
    std::vector<FrameController*> frames;
    std::vector<InstrumentColorController*> indicators;
    ChangePaintingColorController* painting = nullptr;
    // The instrument whose button is on after the build: the remembered one, else PENCIL.
    INSTRUMENT_TYPE selected = INSTRUMENT_TYPE::PENCIL;
};

class InstrumentBarBuilder {
public:
    static constexpr std::array<INSTRUMENT_TYPE, 7> kInstruments{
        INSTRUMENT_TYPE::PENCIL,     INSTRUMENT_TYPE::MARKER, INSTRUMENT_TYPE::SPRAY,
        INSTRUMENT_TYPE::PAINTBRUSH, INSTRUMENT_TYPE::FILL,   INSTRUMENT_TYPE::WALLPAPER,
        INSTRUMENT_TYPE::SPARKLES};
    // 12 mm at the 264 dpi of the reference screen, in its canvas units; a child's finger
    // needs at least that.
    static constexpr float kMinTouchSize = 125;
    // The preferences key of the chosen brush when the line configuration has no name.
    static constexpr char kDefaultLineConfigName[] = "LineConfig";
    // The share of a button's length that the chosen button grows by.
    static constexpr float kGrowShare = 0.15f;
    // The light ring under each colour dot: its size against the dot's, and its colour.
    static constexpr float kRingShare = 1.3f;
    static constexpr uint32_t kRingColor = 0xFFFFFFFF;

    // Lays the buttons out along the longer side of the bar's rectangle (top to bottom in a
    // tall bar, where the chosen one grows to the right; left to right in a wide one), so the
    // bar must be placed and sized first. The line configuration is the canvas view's; with
    // no brush yet it gets the pencil, with no name kDefaultLineConfigName. A missing icon
    // leaves a plain coloured button.
    static InstrumentBar Build(
        engine::GameObject& bar, std::shared_ptr<engine::LineConfig> line,
        const std::map<INSTRUMENT_TYPE, std::shared_ptr<engine::Sprite>>& icons,
        std::shared_ptr<engine::AudioClip> clickSound = nullptr);
};

}  // namespace game
