/*
 * Builds interface objects from code. Element creates the object with its rectangle and Stretched
 * is a special case of it, while Picture adds an image to an object that exists already.
 * ScreenCanvas makes the root that the others can be placed under.
 */
#include "game/ui/UiLayout.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

engine::RectTransform& UiLayout::RectOf(engine::GameObject* object) {
    // The cast is unchecked: an object created without a rectangle transform must not be passed
    // in.
    return static_cast<engine::RectTransform&>(object->transform());
}

engine::GameObject* UiLayout::Element(const std::string& name, engine::GameObject* parent,
                                      engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                      engine::Vector2 position, engine::Vector2 size) {
    auto* object = engine::GameObject::Create<engine::RectTransform>(name, parent);
    engine::RectTransform& rect = RectOf(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

engine::GameObject* UiLayout::Stretched(const std::string& name, engine::GameObject* parent,
                                        float outset) {
    // With the anchors in the parent's corners the size is an addition to the parent's own, and it
    // covers both sides: an outset of 10 needs 20 on each axis.
    return Element(name, parent, {0, 0}, {1, 1}, {0, 0}, {2 * outset, 2 * outset});
}

engine::Image* UiLayout::Picture(engine::GameObject* object,
                                 std::shared_ptr<engine::Texture> texture) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(std::move(texture)));
    image->SetRaycastTarget(false);
    return image;
}

engine::GameObject* UiLayout::ScreenCanvas(engine::Vector2 referenceResolution) {
    auto* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    // Switched off before the components are added, so that they do not wake on a half-built
    // scene. The caller has to activate the canvas once it is filled.
    canvas->SetActive(false);
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler->SetReferenceResolution(referenceResolution);
    // At 1 the height alone sets the scale, and the reference width has no say.
    scaler->SetMatchWidthOrHeight(1);
    return canvas;
}

}  // namespace game
