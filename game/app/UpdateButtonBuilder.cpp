/*
 * Builds the update button with its description on a plate above it, and hands both labels to
 * UpdateButtonController. The object sleeps until the controller has them, and a click then goes
 * to the controller through a checked Ref.
 */
#include "game/app/UpdateButtonBuilder.h"

#include <algorithm>

#include "engine/platform/DeviceInfo.h"
#include "game/app/PopupFrameBuilder.h"
#include "game/app/ProceduralArt.h"
#include "game/popups/UpdateButtonController.h"
#include "game/ui/TextWrapper.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

constexpr engine::Vector2 kButton{420, 120};
constexpr float kDescriptionHeight = 140;
constexpr float kMaxDescriptionWidth = 1100;
constexpr float kMargin = 40;

}  // namespace

// The button's centre lies `top` below the parent's top edge. The description rises 60 + 15 + 140
// = 215 above that centre, so a smaller `top` pushes it past the edge.
engine::GameObject* UpdateButtonBuilder::Build(engine::GameObject* parent, float referenceHeight,
                                               float top) {
    engine::Button* button = PopupFrameBuilder::TextButton("UpdateButton", parent, {0.5f, 1},
                                                           {0, -top}, kButton, "update");
    engine::GameObject* object = button->gameObject();
    object->SetActive(false);
    // The description may be wider than the button, never wider than the screen.
    const float canvasWidth = referenceHeight *
                              static_cast<float>(engine::DeviceInfo::screenWidth()) /
                              static_cast<float>(engine::DeviceInfo::screenHeight());
    // With a reference height of 1536, a 1080 by 1920 screen gives a canvas 864 wide and a plate
    // of 784; a 2048 by 1536 screen reaches the limit of 1100.
    const float width = std::min(kMaxDescriptionWidth, canvasWidth - 2 * kMargin);
    // On a light plate, so that the scenery behind never makes it hard to read.
    engine::GameObject* plate =
        UiLayout::Element("UpdateDescription", object, {0.5f, 1}, {0.5f, 1},
                          {0, kDescriptionHeight / 2 + 15}, {width, kDescriptionHeight});
    UiLayout::Picture(plate, ProceduralArt::RoundedRect(static_cast<int>(width / 2),
                                                        static_cast<int>(kDescriptionHeight / 2),
                                                        24, engine::Color::FromRgba(0xFFFFFFD9)));
    TextWrapper* description =
        PopupFrameBuilder::Label("Text", plate, {0.5f, 0.5f}, {0, 0},
                                 {width - 40, kDescriptionHeight - 10}, 36, "update_description");
    auto* controller = object->AddComponent<UpdateButtonController>();
    // Relies on the button's own caption being found before the description's wrapper, which was
    // added later.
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
