/*
 * Works out a scale factor from the canvas on the same object and hands it over on enabling and on
 * each update.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::ScaleWithScreenSize(Vector2 screen, Vector2 reference, float match) {
    // Guards the divisions and logarithms below. NaN sizes fail the comparisons as well.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) {
        return 1;
    }
    float t = std::clamp(match, 0.0f, 1.0f);
    float widthLog = std::log2(screen.x / reference.x);
    float heightLog = std::log2(screen.y / reference.y);
    // Screen 4096 by 768 against 2048 by 1536 has logs 1 and -1. Match 0.25 gives 0.5, a factor of
    // about 1.41.
    return std::exp2(widthLog + (heightLog - widthLog) * t);
}

float CanvasScaler::ComputeScaleFactor() const {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) {
        return 1;
    }
    if (uiScaleMode_ == ScaleMode::CONSTANT_PIXEL_SIZE) {
        return scaleFactor_;
    }
    return ScaleWithScreenSize(canvas->pixelRect().size(), referenceResolution_,
                               matchWidthOrHeight_);
}

void CanvasScaler::Refresh() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        // Repeating this is cheap, since the canvas ignores an unchanged factor.
        canvas->SetScaleFactor(ComputeScaleFactor());
    }
}

}  // namespace engine
