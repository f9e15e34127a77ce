/*
 * Takes a snapshot of the interface by walking the scene trees from their roots and describing the
 * elements found under an enabled canvas. Each description combines the element's rectangle, the
 * masks and canvas groups above it and a raycast at the middle of its visible part. Nothing is
 * kept between calls, and an entry holds a plain pointer to its object, so it must not be used
 * after that object is destroyed.
 */
#include "engine/ui/ScreenObjects.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IUiDumpState.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// The control on the object that a tap reaches, if any.
Selectable* TapControl(const GameObject& object) {
    if (auto* button = object.GetComponent<Button>(); button && button->enabled()) {
        return button;
    }
    if (auto* toggle = object.GetComponent<Toggle>(); toggle && toggle->enabled()) {
        return toggle;
    }
    return nullptr;
}

// An object with no enabled graphic is not transparent, so a bare container can still be visible.
// With graphics, a single enabled one with some alpha is enough to show it.
bool Transparent(const GameObject& object) {
    if (CanvasGroup::AlphaAt(&object) <= 0) {
        return true;
    }
    bool anyGraphic = false;
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->enabled()) {
            if (graphic->color().a > 0) {
                return false;
            }
            anyGraphic = true;
        }
    }
    return anyGraphic;
}

// The part of the rectangle the screen and the masks above let through (screen pixels, y up).
Rect Shown(const GameObject& object, const Rect& world) {
    const Rect screen{0, 0, static_cast<float>(DeviceInfo::screenWidth()),
                      static_cast<float>(DeviceInfo::screenHeight())};
    Rect shown = RectMask::Intersect(world, screen);
    if (Rect clip; RectMask::ClipAt(&object, clip)) {
        shown = RectMask::Intersect(shown, clip);
    }
    return shown;
}

// Whether the pointer at the point would land on this object's control: the top-most target
// there is the object or inside it, with no other control nearer to it.
bool TapReaches(const GameObject& object, Vector2 point) {
    // The climb stops at the first enabled control: a hit on a label inside a button counts for
    // the button, but a hit on a toggle nested in that button counts for the toggle alone.
    for (GameObject* hit = EventSystem::RaycastAll(point); hit; hit = hit->parent()) {
        if (TapControl(*hit)) {
            return hit == &object;
        }
    }
    return false;
}

ScreenObjects::Entry Describe(GameObject& object, const RectTransform& transform,
                              std::string path) {
    ScreenObjects::Entry entry;
    entry.object = &object;
    entry.path = std::move(path);
    const Rect world = transform.WorldRect();
    const float screenHeight = static_cast<float>(DeviceInfo::screenHeight());
    // Edges are rounded, not sizes, so that neighbours sharing an edge still share it: x 10.4 and
    // width 20.2 give edges 10 and 31, hence width 21. The top is flipped from y up: on a screen
    // 100 high, y 20 and height 30 give top 50.
    const float left = std::round(world.x);
    const float top = std::round(screenHeight - world.y - world.height);
    entry.rect = {left, top, std::round(world.x + world.width) - left,
                  std::round(screenHeight - world.y) - top};
    const Rect shown = Shown(object, world);
    entry.visible = shown.width > 0 && shown.height > 0 && !Transparent(object);
    entry.tapPoint = {shown.x + shown.width / 2, shown.y + shown.height / 2};
    const Selectable* control = TapControl(object);
    // The raycast comes last, so it runs only for visible controls that take taps.
    entry.interactable =
        entry.visible && control && control->TakesTaps() && TapReaches(object, entry.tapPoint);
    if (const auto* toggle = object.GetComponent<Toggle>()) {
        entry.on = toggle->isOn();
    }
    if (const auto* label = object.GetComponent<TextGraphic>()) {
        entry.text = label->text();
    }
    if (const auto* image = object.GetComponent<Image>(); image && image->sprite()) {
        entry.sprite = image->sprite()->name();
    }
    if (const auto* state = object.GetComponent<IUiDumpState>()) {
        entry.state = state->UiDumpState();
    }
    return entry;
}

// An inactive object or one about to be destroyed hides its whole subtree. The canvas flag is
// passed by value, so a canvas switches it on for itself and its descendants, not its siblings; a
// disabled canvas further down doesn't switch it off.
void Visit(GameObject& object, const std::string& parentPath, bool underCanvas,
           std::vector<ScreenObjects::Entry>& out) {
    if (!object.activeSelf() || object.destroyPending()) {
        return;
    }
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    if (!underCanvas) {
        const Canvas* canvas = object.GetComponent<Canvas>();
        underCanvas = canvas && canvas->enabled();
    }
    if (const auto* transform = dynamic_cast<const RectTransform*>(&object.transform());
        transform && underCanvas) {
        out.push_back(Describe(object, *transform, path));
    }
    // Children are visited even when the object itself was not listed, for instance for want of a
    // RectTransform.
    for (const auto& child : object.children()) {
        Visit(*child, path, underCanvas, out);
    }
}

}  // namespace

std::vector<ScreenObjects::Entry> ScreenObjects::Collect() {
    std::vector<Entry> entries;
    Application* app = Application::Instance();
    if (!app) {
        return entries;
    }
    for (Scene* scene : {&app->scenes().activeScene(), &app->scenes().persistentScene()}) {
        for (const auto& root : scene->roots()) {
            Visit(*root, "", false, entries);
        }
    }
    return entries;
}

std::optional<ScreenObjects::Entry> ScreenObjects::FindVisible(std::string_view name) {
    // Every element is described before the first name is compared, so a lookup costs as much as a
    // full Collect.
    for (Entry& entry : Collect()) {
        if (entry.visible && entry.object->name() == name) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

}  // namespace engine
