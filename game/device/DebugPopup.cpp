#include "game/device/DebugPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DebugPopup::SetText(const std::string& titleText, const std::string& descriptionText) {
    if (AbstractText* label = title.Get()) {
        label->SetText(titleText);
    }
    AbstractText* label = description.Get();
    // Laid out again only when the path or what the label shows has changed.
    if (!label || (descriptionText == shownDescription_ && label->text() == laidDescription_)) {
        return;
    }
    shownDescription_ = descriptionText;
    FitDescription(*label, descriptionText);
    laidDescription_ = label->text();
}

void DebugPopup::FitDescription(AbstractText& label, const std::string& path) {
    auto* text = label.gameObject()->GetComponent<engine::Text>();
    auto* rect = dynamic_cast<engine::RectTransform*>(&label.gameObject()->transform());
    if (!text || !rect) {
        label.SetText(path);
        return;
    }
    // Measured from the template's size each time, so a shorter path gets its full size back.
    if (descriptionFontSize_ == 0) {
        descriptionFontSize_ = text->fontSize();
    }
    const engine::Rect area = rect->rect();
    std::string lines;
    for (int size = descriptionFontSize_;; size = std::max(kSmallestFontSize, size - 2)) {
        text->SetFontSize(size);
        lines = BreakAfterSlashes(*text, path, area.width);
        text->SetText(lines);
        if (size == kSmallestFontSize || text->preferredHeight() <= area.height) {
            break;
        }
    }
    label.SetText(lines);
}

std::string DebugPopup::BreakAfterSlashes(engine::Text& text, const std::string& path,
                                          float width) {
    std::string lines;
    std::string line;
    for (size_t start = 0; start < path.size();) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash + 1;
        const std::string part = path.substr(start, end - start);
        start = end;
        text.SetText(line + part);
        // A name wider than the label on its own is left to the label's wrapping.
        if (line.empty() || text.preferredWidth() <= width) {
            line += part;
        } else {
            lines += line + "\n";
            line = part;
        }
    }
    return lines + line;
}

}  // namespace game
