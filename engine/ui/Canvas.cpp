#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Enabled canvases in the order they were enabled.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Collect(const GameObject& object, float alpha, std::vector<Canvas::DrawItem>& out) {
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->enabled()) {
            alpha *= group->alpha();
        }
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->enabled()) {
            out.push_back({graphic, alpha});
        }
    }
    for (const auto& child : object.children()) {
        if (child->activeSelf()) {
            Collect(*child, alpha, out);
        }
    }
}

}  // namespace

void Canvas::Awake() {
    deviceWidth_ = DeviceInfo::screenWidth();
    deviceHeight_ = DeviceInfo::screenHeight();
    if (width_ == 0) {
        SetScreenSize(deviceWidth_, deviceHeight_);
    }
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

void Canvas::LateUpdate() {
    if (DeviceInfo::screenWidth() != deviceWidth_ || DeviceInfo::screenHeight() != deviceHeight_) {
        deviceWidth_ = DeviceInfo::screenWidth();
        deviceHeight_ = DeviceInfo::screenHeight();
        SetScreenSize(deviceWidth_, deviceHeight_);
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

bool Canvas::isRootCanvas() const {
    for (GameObject* object = gameObject()->parent(); object; object = object->parent()) {
        if (object->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

void Canvas::CollectGraphics(std::vector<DrawItem>& out) const {
    if (gameObject()->activeInHierarchy()) {
        GameObject* parent = gameObject()->parent();
        Collect(*gameObject(), parent ? CanvasGroup::AlphaAt(parent) : 1.0f, out);
    }
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Enabled()) {
        if (canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return roots;
}

void Canvas::RenderAll(Renderer& renderer) {
    std::vector<DrawItem> items;
    for (Canvas* canvas : RootCanvases()) {
        items.clear();
        canvas->CollectGraphics(items);
        for (const DrawItem& item : items) {
            item.graphic->Draw(renderer, item.groupAlpha);
        }
    }
}

void Canvas::Apply() {
    if (!isRootCanvas()) {
        return;
    }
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
