/*
 * Supplies the whole string as a single run, white so that the tint given at drawing sets its
 * colour.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::MakeRuns(float pixelScale) const {
    if (text().empty()) {
        return {};
    }
    auto typeface = Font::Get(font(), PixelSize(fontSize(), pixelScale));
    if (!typeface) {
        return {};
    }
    return {{text(), std::move(typeface), Color::White()}};
}

}  // namespace engine
