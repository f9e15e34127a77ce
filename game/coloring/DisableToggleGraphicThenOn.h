#pragma once
// Shows the toggle's own graphic only while the toggle is off, so that the mark shown while
// on replaces it instead of lying on top of it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace game {

class DisableToggleGraphicThenOn : public engine::Component {
public:
    // The toggle on this object and the graphic on its object unless set before the first frame.
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Graphic> targetGraphic;

protected:
    void Start() override;

private:
    void OnValueChanged(bool on);
};

}  // namespace game
