#pragma once
// The colour indicator on one instrument button: the instrument's current colour, or for
// sparkles its current texture. The wallpaper indicator keeps its authored look.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/coloring/InstrumentColorView.h"
#include "game/coloring/InstrumentTypeExtension.h"

namespace game {

class InstrumentColorController : public engine::Component {
public:
    engine::Ref<engine::Image> colorImage;
    INSTRUMENT_TYPE type = INSTRUMENT_TYPE::UNKNOWN;

protected:
    void Start() override;

private:
    void ShowStartItem();
    void OnColorsChanged(const InstrumentColorView& view);
    void ShowTexture(const std::shared_ptr<engine::Texture>& texture);
};

}  // namespace game
