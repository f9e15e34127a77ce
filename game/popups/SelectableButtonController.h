#pragma once
// One choice of a radio-style group on the child data form: a press selects it and tells the
// bus, and the other choices of its group give up their selected look.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "game/events/SelectableButtonEvent.h"

namespace game {

class SelectableButtonController : public engine::Component, public engine::IPointerDownHandler {
public:
    // Set with the template.
    SELECTABLE_BUTTON_GROUP group = SELECTABLE_BUTTON_GROUP::GENDER;
    SELECTABLE_BUTTON_TYPE type = SELECTABLE_BUTTON_TYPE::MALE;
    engine::Ref<engine::GameObject> selectedEffectGO;
    std::shared_ptr<engine::Sprite> unSelectedButtonImage;
    std::shared_ptr<engine::Sprite> selectedButtonImage;
    // The form's selection operation for this choice, wired by the template; called by the
    // same press that selects the choice, so the form's state and the look never part.
    std::function<void()> onSelected;

    // Taken from the button's own object when it is created.
    engine::Ref<engine::Image> buttonImg;
    bool buttonClicked = false;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnButtonClicked(SELECTABLE_BUTTON_TYPE clickedButtontype,
                         SELECTABLE_BUTTON_GROUP clickedButtonGroup);

protected:
    void Awake() override;
    // The form forgets its choices whenever it is shown again, so the choices look unselected.
    void OnEnable() override;
    void Start() override;

private:
    void Show(bool selected);
};

}  // namespace game
