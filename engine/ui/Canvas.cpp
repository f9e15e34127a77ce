#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
    if (width_ == 0) {
        SetScreenSize(DeviceInfo::screenWidth(), DeviceInfo::screenHeight());
    }
}

void Canvas::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) {
        return;
    }
    width_ = width;
    height_ = height;
    Apply();
}

Rect Canvas::pixelRect() const {
    return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void Canvas::SetScaleFactor(float factor) {
    if (!(factor > 0) || factor == scaleFactor_) {
        return;
    }
    scaleFactor_ = factor;
    Apply();
}

void Canvas::Apply() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) {
        Log::Error("Canvas " + name() +
                   " needs a RectTransform: create its object with "
                   "GameObject::Create<RectTransform>");
        return;
    }
    float width = static_cast<float>(width_);
    float height = static_cast<float>(height_);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width / scaleFactor_, height / scaleFactor_});
    rect->SetLocalRotation(0);
    rect->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    rect->SetPosition({width / 2, height / 2, rect->position().z});
}

}  // namespace engine
