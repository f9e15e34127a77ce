#pragma once
// Turns the device's back key (Escape on a keyboard) into ON_BACK_BUTTON_PRESSED, at most once
// in half a second: every press restarts the lock. Lives for the whole run.

#include "engine/core/Component.h"

namespace game {

class PopupManager : public engine::Component {
public:
    static inline PopupManager* instance = nullptr;
    static constexpr double kBackLockSeconds = 0.5;

    bool blockEscape = false;

    void BackAction();
    // The frame's back key test, on demand.
    void CheckBackButton();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Routine Lock(PopupManager* self);

    engine::RoutineHandle lock_;
};

}  // namespace game
