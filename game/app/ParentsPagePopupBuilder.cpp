/*
 * Builds a popup with a column of buttons, a credits label and a version line on the shared popup
 * frame. The page controller is added to the frame's root before the buttons, because their clicks
 * are bound to it. Each listener holds the controller through a Ref and tests it at the click, so
 * a click that finds it gone does nothing.
 */
#include "game/app/ParentsPagePopupBuilder.h"

#include <string>

#include "engine/platform/ApplicationInfo.h"
#include "game/app/PopupFrameBuilder.h"
#include "game/device/DebugLoggerScript.h"
#include "game/popups/ParentsPagePopupController.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kPanel{1300, 1180};
constexpr Vector2 kButton{760, 130};
constexpr float kFirstButtonY = -270;
// Counted between button positions: with buttons 130 high, 30 stays free between two of them.
constexpr float kButtonGap = 160;

using Action = void (ParentsPagePopupController::*)();

void Bind(engine::Button* button, ParentsPagePopupController* page, Action action) {
    button->AddClickListener([target = engine::Ref<ParentsPagePopupController>(page), action] {
        if (target) {
            (target.Get()->*action)();
        }
    });
}

}  // namespace

GameObject* ParentsPagePopupBuilder::Build(GameObject* parent) {
    const PopupFrameBuilder::Frame frame =
        PopupFrameBuilder::Build(parent, kPanel, "parents_title", "ParentsClose");
    auto* page = frame.root->AddComponent<ParentsPagePopupController>();
    Bind(frame.close, page, &ParentsPagePopupController::ClosePopup);

    struct Entry {
        const char* name;
        const char* key;
        Action action;
    };
    const Entry entries[] = {
        {"ParentsRate", "parents_rate", &ParentsPagePopupController::OnAppRating},
        {"ParentsSupport", "parents_contact", &ParentsPagePopupController::OnContactUs},
        {"ParentsPrivacy", "parents_privacy", &ParentsPagePopupController::OnPrivacyPolicy},
    };
    // The entries land at -270, -430 and -590, leaving y at -750 for the debug button; one more
    // entry would push that 160 further down, towards the credits.
    float y = kFirstButtonY;
    for (const Entry& entry : entries) {
        Bind(PopupFrameBuilder::TextButton(entry.name, frame.panel, {0.5f, 1}, {0, y}, kButton,
                                           entry.key),
             page, entry.action);
        y -= kButtonGap;
    }
    PopupFrameBuilder::TextButton("ParentsDebug", frame.panel, {0.5f, 1}, {0, y}, kButton,
                                  "parents_debug", 0x90A4AEFF)
        ->AddClickListener([target = engine::Ref<ParentsPagePopupController>(page)] {
            // As the other buttons do, the page gives way to what it opened.
            if (DebugLoggerScript::Instance &&
                DebugLoggerScript::Instance->ShowDebugPopupWithFileInfo() && target) {
                // Reached only if the logger exists and its call returns true; the page is tested
                // after that call, in case it went away meanwhile.
                target->ClosePopup();
            }
        });

    PopupFrameBuilder::Label("Credits", frame.panel, {0.5f, 0}, {0, 170}, {kPanel.x - 140, 120}, 40,
                             "parents_credits");
    // The version is read while the page is built, so this text is set directly on the finished
    // label.
    PopupFrameBuilder::Label("Version", frame.panel, {0.5f, 0}, {0, 70}, {kPanel.x - 140, 60}, 36,
                             "")
        ->SetText("colorbook " + engine::ApplicationInfo::version());
    return frame.root;
}

}  // namespace game
