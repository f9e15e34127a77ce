#pragma once
// Makes a wrapped label's text fit its rectangle's height: first by a smaller font, down to a
// least size, then by cutting the text short with an ellipsis.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"

namespace game {

class TextFit {
public:
    static void Fit(engine::Text& label, const std::string& value, int fontSize, int minFontSize);
    // The text cut after maxCodePoints UTF-8 characters, with an ellipsis when it was cut.
    static std::string Shortened(std::string_view text, size_t maxCodePoints);
};

}  // namespace game
