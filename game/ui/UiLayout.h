#pragma once
// Placing interface elements from code, as the scene builders do: an element is an object
// with a rectangle transform, anchored in its parent's rectangle.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UiLayout {
public:
    // The object's transform, which must be a rectangle transform.
    static engine::RectTransform& RectOf(engine::GameObject* object);
    // A new element between the anchors, offset and sized as the rectangle transform says.
    static engine::GameObject* Element(const std::string& name, engine::GameObject* parent,
                                       engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                       engine::Vector2 position, engine::Vector2 size);
    // The scene's root canvas "Canvas", inactive so the scene can fill it before it wakes,
    // scaled with the screen from the reference resolution, matching the height.
    static engine::GameObject* ScreenCanvas(engine::Vector2 referenceResolution);
    // A new element covering its parent, grown by outset on every side (shrunk when negative).
    static engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent,
                                         float outset = 0);
    // The whole texture shown on the object, letting taps through.
    static engine::Image* Picture(engine::GameObject* object,
                                  std::shared_ptr<engine::Texture> texture);
};

}  // namespace game
