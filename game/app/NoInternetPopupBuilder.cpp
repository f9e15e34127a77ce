#include "game/app/NoInternetPopupBuilder.h"

#include "game/app/PopupFrameBuilder.h"
#include "game/popups/BasePopupController.h"

namespace game {

namespace {

constexpr engine::Vector2 kPanel{1000, 720};

}  // namespace

engine::GameObject* NoInternetPopupBuilder::Build(engine::GameObject* parent) {
    const PopupFrameBuilder::Frame frame =
        PopupFrameBuilder::Build(parent, kPanel, "no_internet_title", "NoInternetClose");
    auto* controller = frame.root->AddComponent<BasePopupController>();
    PopupFrameBuilder::Label("Text", frame.panel, {0.5f, 1}, {0, -330}, {kPanel.x - 140, 260}, 52,
                             "no_internet_text");
    engine::Button* ok = PopupFrameBuilder::TextButton("NoInternetOk", frame.panel, {0.5f, 0},
                                                       {0, 120}, {420, 130}, "ok");
    for (engine::Button* button : {frame.close, ok}) {
        button->AddClickListener([target = engine::Ref<BasePopupController>(controller)] {
            if (target) {
                target->ClosePopup();
            }
        });
    }
    return frame.root;
}

}  // namespace game
