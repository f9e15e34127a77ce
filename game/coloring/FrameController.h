#pragma once
// The highlight frame of one instrument button: shown, with the button grown, while that
// instrument is the chosen one.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/coloring/ChangeBrushOnClickController.h"
#include "game/coloring/InstrumentTypeExtension.h"

namespace game {

// It hides its own object, and keeps listening while hidden.
class FrameController : public engine::Component {
public:
    INSTRUMENT_TYPE instrumentType = INSTRUMENT_TYPE::UNKNOWN;
    bool visibleInStart = false;
    engine::Ref<ChangeBrushOnClickController> instrument;

protected:
    void Start() override;

private:
    void OnToolsClicked(const INSTRUMENT_TYPE& type);
    void Show(bool visible);
};

}  // namespace game
