/*
 * Tries the full text at the wanted size, then smaller sizes, then shorter texts, measuring the
 * label's preferred height after each change. The label itself is the measuring tool, so it holds
 * trial texts until the last call sets the result.
 */
#include "game/ui/TextFit.h"

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

constexpr int kFontStep = 2;

}  // namespace

void TextFit::Fit(engine::Text& label, const std::string& value, int fontSize, int minFontSize) {
    label.SetFontSize(fontSize);
    label.SetText(value);
    auto* rect = dynamic_cast<engine::RectTransform*>(&label.transform());
    const float room = rect ? rect->rect().height : 0;
    // A label without a usable height has nothing to fit into and keeps the full text at the
    // wanted size.
    if (room <= 0 || label.preferredHeight() <= room) {
        return;
    }
    while (fontSize > minFontSize && label.preferredHeight() > room) {
        // The last step is shortened to land on the least size: from 15 with a minimum of 12 the
        // sizes are 13 and 12.
        fontSize = fontSize - kFontStep < minFontSize ? minFontSize : fontSize - kFontStep;
        label.SetFontSize(fontSize);
    }
    if (label.preferredHeight() <= room) {
        return;
    }
    // The most characters that still fit, found by halving.
    size_t fits = 0;
    size_t tooMany = static_cast<size_t>(engine::InputField::CodePoints(value));
    while (tooMany - fits > 1) {
        const size_t middle = fits + (tooMany - fits) / 2;
        label.SetText(Shortened(value, middle));
        if (label.preferredHeight() <= room) {
            fits = middle;
        } else {
            tooMany = middle;
        }
    }
    // The last trial may have been one that was too long, so the best length is set again.
    label.SetText(Shortened(value, fits));
}

std::string TextFit::Shortened(std::string_view text, size_t maxCodePoints) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            continue;
        }
        // Tested only when a further character begins, so a text of exactly the allowed length
        // stays whole: "abc" is kept at 3 and becomes "ab" with an ellipsis at 2.
        if (count == maxCodePoints) {
            return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
        }
        ++count;
    }
    return std::string(text);
}

}  // namespace game
