/*
 * Assembles popups out of UI objects from a small set of shared helpers. Build lays down the
 * shade, the panel, the title and the close button and returns pointers to the root, panel and
 * button, with no listener on the button yet; the caller adds a controller to the root and wires
 * the closing. Notice does exactly that for a simple message. Plate draws the rounded backgrounds
 * and Caption the text on buttons, while Label makes the text that stands directly on a panel.
 */
#include "game/app/PopupFrameBuilder.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/ProceduralArt.h"
#include "game/popups/BasePopupController.h"
#include "game/ui/FitToParent.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr float kTitleHeight = 150;
constexpr float kCloseSize = 130;
// Panel pictures are drawn at half their size in canvas units: the corners stay smooth and
// the textures small.
constexpr float kArtScale = 0.5f;

// The texture has half as many pixels as the plate has canvas units: 1000 by 720 with radius 60
// becomes 500 by 360 with radius 30. The max keeps a tiny plate at least one pixel each way.
// Plates of equal size, radius and colour share a texture through RoundedRect, but each makes its
// own sprite.
engine::Image* Plate(GameObject* object, Vector2 size, float radius, uint32_t rgba) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(
        ProceduralArt::RoundedRect(std::max(1, static_cast<int>(size.x * kArtScale)),
                                   std::max(1, static_cast<int>(size.y * kArtScale)),
                                   static_cast<int>(radius * kArtScale), Color::FromRgba(rgba))));
    return image;
}

// Leaves the string unset: ButtonFace goes on to attach a TextWrapper, while GlyphButton sets a
// fixed text. The label covers its parent, so its raycast is off to let taps reach the button
// underneath.
engine::Text* Caption(GameObject* parent, int fontSize, uint32_t rgba) {
    GameObject* label = UiLayout::Stretched("Label", parent);
    auto* text = label->AddComponent<engine::Text>();
    text->SetFont(engine::Fonts::BoldPath());
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAnchor::MIDDLE_CENTER);
    text->SetColor(Color::FromRgba(rgba));
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

PopupFrameBuilder::Frame PopupFrameBuilder::Build(GameObject* parent, Vector2 panelSize,
                                                  const std::string& titleKey,
                                                  const std::string& closeName) {
    Frame frame;
    frame.root = UiLayout::Stretched("Popup", parent);
    auto* shade = frame.root->AddComponent<engine::Image>();
    shade->SetColor(Color{0, 0, 0, 0.55f});
    // The shade has a colour but no sprite, so drawing without one has to be switched on.
    shade->SetDrawWithoutSprite(true);

    frame.panel =
        UiLayout::Element("Panel", frame.root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
    Plate(frame.panel, panelSize, 60, 0xFFFDF7FF);
    frame.panel->AddComponent<FitToParent>();
    // The width leaves out a close button on both sides, not just the right, so the centred title
    // stays clear of it: a 1000 wide panel gives 1000 - 260 - 40 = 700.
    Label("Title", frame.panel, {0.5f, 1}, {0, -kTitleHeight / 2 - 20},
          {panelSize.x - 2 * kCloseSize - 40, kTitleHeight}, 80, titleKey, kAccent);
    frame.close =
        GlyphButton(closeName, frame.panel, {1, 1}, {-kCloseSize / 2 - 20, -kCloseSize / 2 - 20},
                    {kCloseSize, kCloseSize}, "\xC3\x97", 0xE57373FF);
    return frame;
}

GameObject* PopupFrameBuilder::Notice(GameObject* parent, const std::string& titleKey,
                                      const std::string& textKey, const std::string& closeName,
                                      const std::string& okName) {
    constexpr Vector2 kNoticePanel{1000, 720};
    const Frame frame = Build(parent, kNoticePanel, titleKey, closeName);
    auto* controller = frame.root->AddComponent<BasePopupController>();
    Label("Text", frame.panel, {0.5f, 1}, {0, -330}, {kNoticePanel.x - 140, 260}, 52, textKey);
    engine::Button* ok = TextButton(okName, frame.panel, {0.5f, 0}, {0, 120}, {420, 130}, "ok");
    for (engine::Button* button : {frame.close, ok}) {
        // The listener holds a Ref and tests it before use, so a tap that comes after the
        // controller is gone does nothing.
        button->AddClickListener([target = engine::Ref<BasePopupController>(controller)] {
            if (target) {
                target->ClosePopup();
            }
        });
    }
    return frame.root;
}

TextWrapper* PopupFrameBuilder::Label(const std::string& name, GameObject* parent, Vector2 anchor,
                                      Vector2 position, Vector2 size, int fontSize,
                                      const std::string& key, uint32_t rgba) {
    GameObject* object = UiLayout::Element(name, parent, anchor, anchor, position, size);
    auto* text = object->AddComponent<engine::Text>();
    text->SetFont(engine::Fonts::BoldPath());
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAnchor::MIDDLE_CENTER);
    text->SetColor(Color::FromRgba(rgba));
    text->SetWrap(true);
    text->SetRaycastTarget(false);
    auto* wrapper = object->AddComponent<TextWrapper>();
    // An empty key leaves the text unset, and the returned wrapper lets the caller fill it in
    // later.
    if (!key.empty()) {
        wrapper->SetLocalizedText(key);
    }
    return wrapper;
}

GameObject* PopupFrameBuilder::ButtonFace(const std::string& name, GameObject* parent,
                                          Vector2 anchor, Vector2 position, Vector2 size,
                                          const std::string& key, uint32_t rgba) {
    GameObject* object = UiLayout::Element(name, parent, anchor, anchor, position, size);
    // Half the shorter side as radius makes the ends fully round: 420 by 130 gets 65.
    Plate(object, size, std::min(size.x, size.y) / 2, rgba);
    // The font grows with the height up to a cap: 130 high gives 54, and from about 153 it stays
    // at 64.
    engine::Text* text =
        Caption(object, static_cast<int>(std::min(64.0f, size.y * 0.42f)), 0xFFFFFFFF);
    text->SetWrap(true);
    auto* wrapper = text->gameObject()->AddComponent<TextWrapper>();
    if (!key.empty()) {
        wrapper->SetLocalizedText(key);
    }
    return object;
}

engine::Button* PopupFrameBuilder::TextButton(const std::string& name, GameObject* parent,
                                              Vector2 anchor, Vector2 position, Vector2 size,
                                              const std::string& key, uint32_t rgba) {
    return ButtonFace(name, parent, anchor, position, size, key, rgba)
        ->AddComponent<engine::Button>();
}

engine::Button* PopupFrameBuilder::GlyphButton(const std::string& name, GameObject* parent,
                                               Vector2 anchor, Vector2 position, Vector2 size,
                                               const std::string& glyph, uint32_t rgba) {
    GameObject* object = UiLayout::Element(name, parent, anchor, anchor, position, size);
    Plate(object, size, std::min(size.x, size.y) / 2, rgba);
    // The glyph goes straight to the Text, with no TextWrapper, so it is not looked up as a
    // translation key.
    Caption(object, static_cast<int>(std::min(size.x, size.y) * 0.6f), 0xFFFFFFFF)->SetText(glyph);
    return object->AddComponent<engine::Button>();
}

}  // namespace game
