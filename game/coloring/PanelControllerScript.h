#pragma once
// Slides one tool panel towards its hiding point while the child paints and back home a little
// after the finger stops moving.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace game {

class PanelControllerScript : public engine::Component {
public:
    // Squared distance in canvas units at which the panel counts as arrived.
    static constexpr float kArrivalSqrDistance = 0.010000001f;

    // The panel; the rectangle of this object unless set before it wakes.
    engine::Ref<engine::RectTransform> selfTransform;
    // Canvas units per second.
    float showSpeed = 2;
    float hideSpeed = 2;
    // Seconds after the last movement before the panel starts back.
    float showWaitTime = 0.5f;
    engine::Vector2 pointToHide;
    // The home anchored position, taken when the panel wakes.
    engine::Vector2 defaultPos;
    bool panelShowed = true;

    void HidePanel();
    void ShowPanel();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Hide();
    engine::Routine Show();
    // Moves the panel one frame's step towards the target; false once it has arrived.
    bool StepTowards(engine::Vector2 target, float speed);

    engine::RoutineHandle hideRoutine_;
    engine::RoutineHandle showRoutine_;
};

}  // namespace game
