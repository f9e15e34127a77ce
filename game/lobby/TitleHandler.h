#pragma once
// The title plate of the lobby and the catalog: shows a book's title in its colour, or in the
// gradient-styled label, and fits the plate around the text.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "game/lobby/TitleData.h"
#include "game/ui/AbstractText.h"

namespace game {

class TitleHandler : public engine::Component {
public:
    // The plate's extra width around the text and extra height below it.
    static constexpr float kPlatePadding = 260;
    static constexpr float kPlateBottom = 10;

    // Set with the scene, before the object wakes; the gradient label may be absent.
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::TextGraphic> titleUGUI;
    engine::Ref<AbstractText> titleTMP;
    engine::Ref<AbstractText> gradientTitleTMP;
    engine::Ref<engine::TextGraphic> gradientTitleUGUI;

    void ChangeText(const TitleData& titleInfo);

protected:
    void Awake() override;

private:
    static engine::Routine Widen(engine::Ref<TitleHandler> self, bool useGradient);
    void RunWidening(bool useGradient);
    void ShowPlain(const TitleData& titleInfo);
};

}  // namespace game
