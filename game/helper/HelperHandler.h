#pragma once
// On the helper: takes the taps on it and passes the scenes' events to the manager. A run of
// book changes counts once, a second after the last of them.

#include "engine/core/Component.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "game/events/HelperEvents.h"

namespace game {

class HelperHandler : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float kCatalogChangeDelay = 1;

    void OnPointerClick(engine::PointerEventData& event) override;

protected:
    // The inactive, parked helper already hears its strategy.
    void Awake() override;
    void Start() override;

private:
    static engine::Routine CatalogChangeRoutine();

    void OnInitHelper(const HELPER_STRATEGY& strategy, const engine::Vector2& calmPosition);
    void OnUserBeginPaint();
    void OnUserEndPaint();
    void OnUserChangeCatalog();
    void OnStartLoadScene();

    engine::RoutineHandle catalogChangeTimer_;
};

}  // namespace game
