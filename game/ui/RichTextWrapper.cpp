/*
 * Passes text and colour between the label interface and a rich-text component. Without that
 * component reads give an empty string and white, a new text is logged as an error and a new
 * colour is dropped.
 */
#include "game/ui/RichTextWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

engine::RichText* RichTextWrapper::Target() const {
    // A failed lookup is not remembered, so a component added later is still found by the next
    // call.
    if (!Script) {
        Script = GetComponent<engine::RichText>();
    }
    return Script.Get();
}

std::string RichTextWrapper::text() const {
    engine::RichText* label = Target();
    return label ? label->text() : std::string();
}

void RichTextWrapper::SetText(const std::string& value) {
    std::string shown = Formatted(value);
    engine::RichText* label = Target();
    if (!label) {
        engine::Log::Error("Null RichText component at " + gameObject()->name());
        return;
    }
    label->SetText(std::move(shown));
}

engine::Color RichTextWrapper::color() const {
    engine::RichText* label = Target();
    return label ? label->color() : engine::Color::White();
}

void RichTextWrapper::SetColor(engine::Color color) {
    if (engine::RichText* label = Target()) {
        label->SetColor(color);
    }
}

}  // namespace game
