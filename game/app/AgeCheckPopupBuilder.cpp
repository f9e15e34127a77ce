/*
 * Puts the age gate popup together in code: the shared popup frame comes first, then a controller
 * on the frame's root, then the parts that controller works with. Digit boxes, number keys and the
 * clear key are handed over through the controller's fields, so their presses are not handled
 * here. Positions are offsets from the panel's top middle, with y going negative downwards.
 */
#include "game/app/AgeCheckPopupBuilder.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/PopupFrameBuilder.h"
#include "game/app/ProceduralArt.h"
#include "game/popups/AgeCheckPopupController.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kPanel{1100, 1220};
constexpr Vector2 kBox{130, 150};
constexpr float kBoxGap = 160;
constexpr Vector2 kKey{220, 140};
constexpr Vector2 kKeyGap{250, 165};
constexpr float kBoxesY = -390;
constexpr float kPadTop = -580;

engine::Text* DigitBox(GameObject* panel, size_t index) {
    // The 1.5 centres four boxes on the panel: indexes 0 to 3 give x = -240, -80, 80 and 240.
    // Another kDigits would need another middle index.
    const float x = (static_cast<float>(index) - 1.5f) * kBoxGap;
    GameObject* box = UiLayout::Element("AgeBox:" + std::to_string(index), panel, {0.5f, 1},
                                        {0.5f, 1}, {x, kBoxesY}, kBox);
    auto* plate = box->AddComponent<engine::Image>();
    plate->SetSprite(engine::Sprite::Create(
        ProceduralArt::RoundedRect(65, 75, 16, Color::FromRgba(0xECEFF1FF))));
    plate->SetRaycastTarget(false);
    GameObject* label = UiLayout::Stretched("Digit", box);
    auto* text = label->AddComponent<engine::Text>();
    text->SetFont(engine::Fonts::BoldPath());
    text->SetFontSize(100);
    text->SetAlignment(engine::TextAnchor::MIDDLE_CENTER);
    text->SetColor(Color::FromRgba(PopupFrameBuilder::kInk));
    text->SetRaycastTarget(false);
    return text;
}

// Row 0 is the top row and column 1 the middle one: row 2, column 0 gives {-250, -910}.
Vector2 KeyPosition(int row, int column) {
    return {(static_cast<float>(column) - 1) * kKeyGap.x,
            kPadTop - static_cast<float>(row) * kKeyGap.y};
}

}  // namespace

GameObject* AgeCheckPopupBuilder::Build(GameObject* parent) {
    const PopupFrameBuilder::Frame frame =
        PopupFrameBuilder::Build(parent, kPanel, "age_check_title", "AgeClose");
    auto* controller = frame.root->AddComponent<AgeCheckPopupController>();
    // The listener keeps a Ref and tests it on each press, so a press after the controller is gone
    // does nothing.
    frame.close->AddClickListener([gate = engine::Ref<AgeCheckPopupController>(controller)] {
        if (gate) {
            gate->ClosePopup();
        }
    });
    PopupFrameBuilder::Label("Question", frame.panel, {0.5f, 1}, {0, -240}, {kPanel.x - 120, 110},
                             56, "age_check_text");
    for (size_t i = 0; i < AgeCheckPopupController::kDigits; ++i) {
        controller->ageTextFields.emplace_back(DigitBox(frame.panel, i));
    }
    // 1 to 9 in three rows, then the clear key under the 1 and the 0 under the 8.
    for (int digit = 0; digit <= 9; ++digit) {
        const int row = digit == 0 ? 3 : (digit - 1) / 3;
        const int column = digit == 0 ? 1 : (digit - 1) % 3;
        const std::string glyph = std::to_string(digit);
        // The loop starts at 0 so that a button's place in ageButtons is also its digit; keep that
        // order.
        controller->ageButtons.emplace_back(PopupFrameBuilder::GlyphButton(
            "AgeDigit:" + glyph, frame.panel, {0.5f, 1}, KeyPosition(row, column), kKey, glyph,
            PopupFrameBuilder::kCalm));
    }
    controller->clearButton = PopupFrameBuilder::GlyphButton(
        "AgeClear", frame.panel, {0.5f, 1}, KeyPosition(3, 0), kKey, "\xE2\x86\x90", 0x90A4AEFF);
    return frame.root;
}

}  // namespace game
