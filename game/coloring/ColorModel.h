#pragma once
// One colour item of the palette, kept as the six hexadecimal digits the palette data holds.

#include <string>
#include <utility>

#include "engine/core/Color.h"

namespace game {

class ColorModel {
public:
    // The digits followed by an opaque alpha, in HTML notation.
    static constexpr char hexColorPattern[] = "#{0}FF";

    std::string hexColor;

    ColorModel() = default;
    explicit ColorModel(std::string hex) : hexColor(std::move(hex)) {}

    // Opaque black, logged, when hexColor is not six hexadecimal digits.
    engine::Color GetColor() const;
};

}  // namespace game
