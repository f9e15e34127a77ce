#include "game/app/UpdateButtonBuilder.h"

#include <algorithm>

#include "engine/platform/DeviceInfo.h"
#include "game/app/PopupFrameBuilder.h"
#include "game/net/UpdateButtonController.h"
#include "game/ui/TextWrapper.h"

namespace game {

namespace {

constexpr engine::Vector2 kButton{420, 120};
// Between the title and the books' frames.
constexpr float kButtonY = -540;
constexpr float kDescriptionHeight = 140;
constexpr float kMaxDescriptionWidth = 1100;
constexpr float kMargin = 40;

}  // namespace

engine::GameObject* UpdateButtonBuilder::Build(engine::GameObject* parent, float referenceHeight) {
    engine::Button* button = PopupFrameBuilder::TextButton("UpdateButton", parent, {0.5f, 1},
                                                           {0, kButtonY}, kButton, "update");
    engine::GameObject* object = button->gameObject();
    object->SetActive(false);
    // The description may be wider than the button, never wider than the screen.
    const float canvasWidth = referenceHeight *
                              static_cast<float>(engine::DeviceInfo::screenWidth()) /
                              static_cast<float>(engine::DeviceInfo::screenHeight());
    const float width = std::min(kMaxDescriptionWidth, canvasWidth - 2 * kMargin);
    TextWrapper* description = PopupFrameBuilder::Label(
        "UpdateDescription", object, {0.5f, 1}, {0, kDescriptionHeight / 2 + 15},
        {width, kDescriptionHeight}, 36, "update_description");
    auto* controller = object->AddComponent<UpdateButtonController>();
    controller->updateButton = object->GetComponentInChildren<TextWrapper>(true);
    controller->updateDescriprion = description;
    button->AddClickListener([target = engine::Ref<UpdateButtonController>(controller)] {
        if (target) {
            target->UpdateClient();
        }
    });
    object->SetActive(true);
    return object;
}

}  // namespace game
