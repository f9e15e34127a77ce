/*
 * Slides a panel between two anchored positions in answer to two bus events. The event handlers
 * restart a routine each, and both routines move the panel through StepTowards, one step per
 * frame. Hiding cancels a pending return at once, while showing lets a running hide go on until
 * its own wait is over. panelShowed turns false as soon as a hide begins and true again once the
 * way home is done.
 */
#include "game/coloring/PanelControllerScript.h"

#include <cmath>

#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/core/Messenger.h"
#include "game/events/HelperEvents.h"
#include "game/events/PanelControlEvents.h"

namespace game {

void PanelControllerScript::Awake() {
    if (!selfTransform) {
        selfTransform = dynamic_cast<engine::RectTransform*>(&transform());
    }
    if (selfTransform) {
        defaultPos = selfTransform->anchoredPosition();
    }
    panelShowed = true;
}

void PanelControllerScript::Start() {
    Messenger<>::AddListener(PANEL_CONTROL_EVENTS::HIDE_PANEL,
                             Messenger<>::Handler::Bind(this, &PanelControllerScript::HidePanel),
                             gameObject());
    Messenger<>::AddListener(PANEL_CONTROL_EVENTS::SHOW_PANEL,
                             Messenger<>::Handler::Bind(this, &PanelControllerScript::ShowPanel),
                             gameObject());
}

void PanelControllerScript::HidePanel() {
    // A panel switched off by its scene stays where it is, quietly.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    StopRoutine(showRoutine_);
    showRoutine_ = {};
    // A second hide alongside the first would move the panel at twice the speed.
    StopRoutine(hideRoutine_);
    panelShowed = false;
    hideRoutine_ = StartRoutine(Hide());
}

void PanelControllerScript::ShowPanel() {
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    // Each call starts the wait anew; a panel already sliding home pauses where it is for
    // showWaitTime.
    StopRoutine(showRoutine_);
    showRoutine_ = StartRoutine(Show());
}

engine::Routine PanelControllerScript::Hide() {
    Messenger<>::Broadcast(HELPER_EVENTS::USER_BEGIN_PAINT);
    while (StepTowards(pointToHide, hideSpeed)) {
        co_await engine::NextFrame{};
    }
}

engine::Routine PanelControllerScript::Show() {
    if (panelShowed) {
        co_return;
    }
    co_await engine::WaitSeconds{showWaitTime};
    // A hide still under way would pull the panel the other way every frame.
    StopRoutine(hideRoutine_);
    hideRoutine_ = {};
    while (StepTowards(defaultPos, showSpeed)) {
        co_await engine::NextFrame{};
    }
    panelShowed = true;
    Messenger<>::Broadcast(HELPER_EVENTS::USER_END_PAINT);
}

bool PanelControllerScript::StepTowards(engine::Vector2 target, float speed) {
    engine::RectTransform* rect = selfTransform.Get();
    // Without a rectangle both loops end at once, and Show still announces USER_END_PAINT.
    if (!rect) {
        return false;
    }
    const engine::Vector2 position = rect->anchoredPosition();
    const engine::Vector2 offset = target - position;
    const float sqrDistance = offset.x * offset.x + offset.y * offset.y;
    if (sqrDistance <= kArrivalSqrDistance) {
        return false;
    }
    const float step = speed * engine::Time::deltaTime();
    // A step that would overshoot lands exactly on the target, and the next call then reports
    // arrival.
    if (step * step >= sqrDistance) {
        rect->SetAnchoredPosition(target);
    } else {
        // With speed 2 and a 0.02 s frame the step is 0.04, so an offset of (3, 4), length 5,
        // moves the panel by (0.024, 0.032).
        rect->SetAnchoredPosition(position + offset * (step / std::sqrt(sqrDistance)));
    }
    return true;
}

}  // namespace game
