/*
 * Puts together a popup from the shared frame, a controller that closes it and two labels for the
 * content component to work with. The frame is built first because its root carries both
 * components and its panel holds the labels. Both labels start out empty.
 */
#include "game/app/DebugPopupBuilder.h"

#include "game/app/PopupFrameBuilder.h"
#include "game/device/DebugPopup.h"
#include "game/popups/BasePopupController.h"

namespace game {

namespace {

constexpr engine::Vector2 kPanel{1400, 760};
// The frame's own title line is left empty: the title is a sentence and needs two lines.
constexpr engine::Vector2 kTitle{1100, 200};
constexpr engine::Vector2 kDescription{1240, 400};

}  // namespace

engine::GameObject* DebugPopupBuilder::Build(engine::GameObject* parent) {
    const PopupFrameBuilder::Frame frame =
        PopupFrameBuilder::Build(parent, kPanel, "", "DebugClose");
    auto* controller = frame.root->AddComponent<BasePopupController>();
    // The listener holds a checked reference instead of the bare pointer, so a click does nothing
    // if the controller is already gone.
    frame.close->AddClickListener([target = engine::Ref<BasePopupController>(controller)] {
        if (target) {
            target->ClosePopup();
        }
    });
    auto* content = frame.root->AddComponent<DebugPopup>();
    // The title hangs from the panel's top edge: its center is at -40 - 100 = -140, so it covers
    // 40 to 240 below the top. The description below stands on the bottom edge and covers 60 to
    // 460 above it, which leaves a gap of 60 in the 760 high panel.
    content->title =
        PopupFrameBuilder::Label("DebugTitle", frame.panel, {0.5f, 1}, {0, -40 - kTitle.y / 2},
                                 kTitle, 60, "", PopupFrameBuilder::kAccent);
    content->description =
        PopupFrameBuilder::Label("DebugDescription", frame.panel, {0.5f, 0},
                                 {0, 60 + kDescription.y / 2}, kDescription, 52, "");
    return frame.root;
}

}  // namespace game
