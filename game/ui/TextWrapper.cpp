/*
 * Passes text and colour between the label interface and a plain text component, which Target()
 * finds when first needed and keeps in Script. Without one, reads give an empty string and white,
 * and writes do nothing.
 */
#include "game/ui/TextWrapper.h"

namespace game {

engine::Text* TextWrapper::Target() const {
    if (!Script) {
        Script = GetComponent<engine::Text>();
    }
    return Script.Get();
}

std::string TextWrapper::text() const {
    engine::Text* label = Target();
    return label ? label->text() : std::string();
}

void TextWrapper::SetText(const std::string& value) {
    std::string shown = Formatted(value);
    if (engine::Text* label = Target()) {
        label->SetText(std::move(shown));
    }
}

engine::Color TextWrapper::color() const {
    engine::Text* label = Target();
    return label ? label->color() : engine::Color::White();
}

void TextWrapper::SetColor(engine::Color color) {
    if (engine::Text* label = Target()) {
        label->SetColor(color);
    }
}

}  // namespace game
