#pragma once
// Chooses the scale factor of the canvas on its object: either fixed, or blended from how
// the screen compares with a reference resolution in width and in height.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { CONSTANT_PIXEL_SIZE = 0, SCALE_WITH_SCREEN_SIZE = 1 };

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    // The constant-pixel-size factor.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    // 0 follows the width, 1 the height; values outside are clamped.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);

    // The blend is logarithmic so that a screen twice as wide and half as high as the
    // reference keeps the factor 1 at match 0.5. Sizes that are not positive give 1.
    static float ScaleWithScreenSize(Vector2 screen, Vector2 reference, float match);
    // The factor for the canvas's current screen, or 1 without a canvas.
    float ComputeScaleFactor() const;
    // Hands the factor to the canvas now instead of at the next frame.
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    ScaleMode uiScaleMode_ = ScaleMode::CONSTANT_PIXEL_SIZE;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{2048, 1536};
    float matchWidthOrHeight_ = 0;
};

}  // namespace engine
