/*
 * Sizes root canvases to the screen and draws their graphics. Enabling a canvas adds it to a
 * shared list, from which RenderAll takes the roots in sorting order. For each root it flattens
 * the object tree into draw items that carry the alpha and clip gathered on the way down, then
 * draws them in sequence. Changes of screen size or scale factor both end in Apply, which rewrites
 * the root's rectangle.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Enabled canvases in the order they were enabled.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// What the canvas groups and masks above an object do to its graphics.
struct Inherited {
    float alpha = 1;
    bool clipped = false;
    Rect clip;
};

// The inherited state is passed by value, so what one child adds never reaches its siblings.
// Groups and the mask are applied first because they also affect graphics on their own object. Two
// nested groups of 0.5 leave 0.25. An object's graphics are added before its children's and so lie
// beneath them.
void Collect(const GameObject& object, Inherited inherited, std::vector<Canvas::DrawItem>& out) {
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->enabled()) {
            inherited.alpha *= group->alpha();
        }
    }
    if (RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
        // A nested mask can only narrow the clip. The first one met replaces it, as the default
        // rectangle means nothing while clipped is false.
        inherited.clip = inherited.clipped ? RectMask::Intersect(inherited.clip, mask->screenRect())
                                           : mask->screenRect();
        inherited.clipped = true;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->enabled()) {
            out.push_back({graphic, inherited.alpha, inherited.clipped, inherited.clip});
        }
    }
    for (const auto& child : object.children()) {
        if (child->activeSelf()) {
            Collect(*child, inherited, out);
        }
    }
}

}  // namespace

void Canvas::Awake() {
    // The device size is noted even when a size was already set by hand. Otherwise the first
    // LateUpdate would see a change and overwrite that size.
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
    // Compares with the last device size, not with width_ and height_, which may have been set by
    // hand.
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
    // Written as a negated comparison so that NaN is refused too.
    if (!(factor > 0) || factor == scaleFactor_) {
        return;
    }
    scaleFactor_ = factor;
    Apply();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, since this canvas would otherwise find itself. A canvas at any height
    // above makes this one nested.
    for (GameObject* object = gameObject()->parent(); object; object = object->parent()) {
        if (object->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

void Canvas::CollectGraphics(std::vector<DrawItem>& out) const {
    if (gameObject()->activeInHierarchy()) {
        Inherited inherited;
        // Starts above the canvas because Collect applies the groups and mask on the canvas's own
        // object. Starting at the object itself would count a group of 0.5 there twice, giving
        // 0.25.
        if (GameObject* parent = gameObject()->parent()) {
            inherited.alpha = CanvasGroup::AlphaAt(parent);
            inherited.clipped = RectMask::ClipAt(parent, inherited.clip);
        }
        Collect(*gameObject(), inherited, out);
    }
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Enabled()) {
        if (canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    // The stable sort is what keeps canvases of equal order in the order they were enabled.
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
        // Each canvas starts with no clip set, which the ClearClip after its items guarantees for
        // the next one.
        bool clipped = false;
        Rect clip;
        for (const DrawItem& item : items) {
            // Neighbouring items with the same clip share one SetClip call. The rectangles are
            // compared only for clipped items, as an unclipped item's clip has no meaning.
            if (item.clipped != clipped || (item.clipped && item.clip != clip)) {
                if (item.clipped) {
                    renderer.SetClip(item.clip);
                } else {
                    renderer.ClearClip();
                }
                clipped = item.clipped;
                clip = item.clip;
            }
            item.graphic->Draw(renderer, item.groupAlpha);
        }
        if (clipped) {
            renderer.ClearClip();
        }
    }
}

void Canvas::Apply() {
    // A nested canvas keeps its own layout. Only a root is fitted to the screen.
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
    // With both anchors at one point the size delta is the whole size. For a 1920 by 1080 screen
    // and factor 2 the rectangle is 960 by 540 units, scaled by 2 to fill the screen. The pivot is
    // central, so the position is (960, 540), and z is kept.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width / scaleFactor_, height / scaleFactor_});
    rect->SetLocalRotation(0);
    rect->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    rect->SetPosition({width / 2, height / 2, rect->position().z});
}

}  // namespace engine
