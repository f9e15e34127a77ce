#pragma once
// Where a label's lines sit inside its rectangle.

namespace engine {

enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

// How far along the free space a block of text sits: 0 at the left, 1 at the right.
constexpr float HorizontalFactor(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UPPER_LEFT:
        case TextAnchor::MIDDLE_LEFT:
        case TextAnchor::LOWER_LEFT:
            return 0;
        case TextAnchor::UPPER_RIGHT:
        case TextAnchor::MIDDLE_RIGHT:
        case TextAnchor::LOWER_RIGHT:
            return 1;
        default:
            return 0.5f;
    }
}

// The same upwards: 0 at the bottom, 1 at the top.
constexpr float VerticalFactor(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UPPER_LEFT:
        case TextAnchor::UPPER_CENTER:
        case TextAnchor::UPPER_RIGHT:
            return 1;
        case TextAnchor::LOWER_LEFT:
        case TextAnchor::LOWER_CENTER:
        case TextAnchor::LOWER_RIGHT:
            return 0;
        default:
            return 0.5f;
    }
}

}  // namespace engine
