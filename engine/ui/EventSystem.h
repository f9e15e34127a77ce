#pragma once
// Turns the frame's pointer input into calls on the interface: down, up and click on the
// top-most raycast target (or the nearest object above it that handles the event), and begin
// drag, drag and end drag once a press has moved far enough. Each pointer is tracked on its own.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Component {
public:
    // A press that moves farther than this from where it went down becomes a drag.
    static constexpr float kDragThreshold = 10;

    // The enabled event system, the latest enabled when there are several; null when none.
    static EventSystem* current();
    // Whether a pressed pointer, or the mouse, is over a raycast target.
    static bool IsPointerOverUI();
    // The top-most raycast target at the screen point (pixels, y up), or null.
    static GameObject* RaycastAll(Vector2 screenPoint);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> current;
        // The objects found from the pressed one that handle each kind of event.
        Ref<GameObject> downTarget;
        Ref<GameObject> upTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
    };

    void Process(const std::vector<InputEvent>& events);
    // Each returns false when a handler destroyed this event system.
    bool Down(int pointerId, Vector2 position);
    bool Move(int pointerId, Vector2 position);
    bool Up(int pointerId, Vector2 position);
    // Points the event data at the objects that still exist.
    void Refresh(PointerState& state) const;

    std::map<int, PointerState> pointers_;
};

}  // namespace engine
