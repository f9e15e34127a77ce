#pragma once
// A button that opens one page on the canvas when tapped.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/paint/AdvancedPageConfig.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/ui/Button.h"

namespace game {

class SetActivePageconfig : public engine::Component {
public:
    engine::Ref<engine::PaintCanvasView> canvas;
    std::shared_ptr<engine::AdvancedPageConfig> pageConfig;
    // The button on this object unless set before the first frame.
    engine::Ref<engine::Button> button;

    void OnClick();

protected:
    void Start() override;
};

}  // namespace game
