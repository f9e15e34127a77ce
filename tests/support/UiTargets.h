#pragma once
// A screen-space canvas on the default screen and plain graphics placed on it by rectangle,
// for tests of what the pointer hits. Nothing is drawn, so no renderer is needed.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class UiTargets {
public:
    UiTargets() {
        engine::DeviceInfo::SetScreen(engine::DeviceInfo::kDefaultScreenWidth,
                                      engine::DeviceInfo::kDefaultScreenHeight);
        canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // An inactive interface element covering the rectangle, given from the parent's lower-left
    // corner (the screen's for the canvas).
    engine::GameObject* Element(std::string name, engine::Rect rect,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(
            std::move(name), parent ? parent : canvas);
        object->SetActive(false);
        auto& transform = dynamic_cast<engine::RectTransform&>(object->transform());
        transform.SetAnchorMin({0, 0});
        transform.SetAnchorMax({0, 0});
        transform.SetPivot({0, 0});
        transform.SetSizeDelta(rect.size());
        transform.SetAnchoredPosition({rect.x, rect.y});
        return object;
    }

    // The same with a graphic, for the pointer to hit, and the components, added while it is
    // inactive, as scenes do; active.
    template <class... Components>
    engine::GameObject* Box(std::string name, engine::Rect rect,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* object = Element(std::move(name), rect, parent);
        object->AddComponent<engine::Graphic>();
        (object->AddComponent<Components>(), ...);
        object->SetActive(true);
        return object;
    }

    engine::GameObject* canvas = nullptr;
};
