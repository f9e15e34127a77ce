#pragma once
// One instrument button: a tap makes its brush the canvas's brush, remembers it for the next
// run, records the choice and tells the palette and the highlight frames.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/paint/Brush.h"
#include "engine/paint/LineConfig.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/coloring/InstrumentTypeExtension.h"

namespace game {

// Set the fields and the button's size before the object wakes: waking reads the remembered
// brush into the button's toggle and takes the button's width.
class ChangeBrushOnClickController : public engine::Component, public engine::IPointerClickHandler {
public:
    std::shared_ptr<engine::LineConfig> lineConfig;
    const engine::Brush* brush = nullptr;
    INSTRUMENT_TYPE instrumentType = INSTRUMENT_TYPE::UNKNOWN;
    // Extra width of the selected button.
    float toGrowInstrumentWhenClicked = 0;
    engine::Ref<engine::RectTransform> selfTransform;
    float defaultSizeDeltaX = 0;

    void Click();
    void ToolsSelectedEffect();
    void ToolsUnselectedEffect();
    void AddUserActionToolsClicked() const;

    void OnPointerClick(engine::PointerEventData& event) override;

protected:
    void Awake() override;

private:
    void RestoreToggle();
    void SetWidth(float width);
};

}  // namespace game
