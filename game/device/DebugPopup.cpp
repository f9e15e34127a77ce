#include "game/device/DebugPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void DebugPopup::SetText(const std::string& titleText, const std::string& descriptionText) {
    if (AbstractText* label = title.Get()) {
        label->SetText(titleText);
    }
    AbstractText* label = description.Get();
    if (!label || label->text() == descriptionText) {
        return;
    }
    label->SetText(descriptionText);
    FitDescription();
}

void DebugPopup::FitDescription() {
    AbstractText* label = description.Get();
    auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
    auto* rect =
        label ? dynamic_cast<engine::RectTransform*>(&label->gameObject()->transform()) : nullptr;
    if (!text || !rect) {
        return;
    }
    // Measured from the template's size each time, so a shorter text gets its full size back.
    if (descriptionFontSize_ == 0) {
        descriptionFontSize_ = text->fontSize();
    }
    const float height = rect->rect().height;
    int size = descriptionFontSize_;
    text->SetFontSize(size);
    while (size > kSmallestFontSize && text->preferredHeight() > height) {
        size = std::max(kSmallestFontSize, size - 2);
        text->SetFontSize(size);
    }
}

}  // namespace game
