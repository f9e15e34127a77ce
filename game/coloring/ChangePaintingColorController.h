#pragma once
// Hands the palette's choice to the canvas: the colour for the colour instruments, white and
// the texture for wallpaper and sparkles.

#include <memory>

#include "engine/core/Component.h"
#include "engine/paint/LineConfig.h"
#include "game/coloring/InstrumentColorView.h"

namespace game {

class ChangePaintingColorController : public engine::Component {
public:
    std::shared_ptr<engine::LineConfig> lineConfig;

protected:
    void Awake() override;

private:
    void OnColorsChanged(const InstrumentColorView& view);
};

}  // namespace game
