#pragma once
// Keeps this element's size in step with one of its children: its width, its height or
// both, plus a fixed margin, checked at the end of every frame.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector2.h"

namespace game {

class FromChildSizeControl : public engine::Component {
public:
    enum class ControlType { WIDTH = 0, HEIGHT = 1, BOTH = 2 };

    // Set with the scene.
    int32_t fromChildId = 0;
    bool startFromAwake = true;
    ControlType control = ControlType::BOTH;
    // Added to the followed sides only.
    engine::Vector2 delta{0, 0};

    // Whether enabling the element again starts the size routine again. Only the first start
    // sets it; a later one clears it.
    bool started = false;
    engine::RoutineHandle updateCoroutine{};

    // Starts a further size routine; one already running keeps running.
    void StartCotrol(int32_t childId, ControlType controlType, engine::Vector2 sizeDelta);
    // Keeps a running routine but stops a later enable from starting another.
    void StopControl() { started = false; }
    void SetChildId(int32_t id) { fromChildId = id; }
    void SetControlType(ControlType type) { control = type; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine FollowChildSize();

    // The enable that comes with creation is not an enable "again".
    bool enabledBefore_ = false;
};

}  // namespace game
