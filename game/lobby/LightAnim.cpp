/*
 * Runs an endless routine that shows two light glints, moves both to their targets at once, hides
 * them, puts them back and pauses before the next round. Enabling the component starts that
 * routine and disabling it stops it, which matters because the routine keeps a bare pointer to the
 * component. Glints are reached through their references each time, so a missing one is skipped.
 */
#include "game/lobby/LightAnim.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"

namespace game {

namespace {

// Squared, so a glint counts as arrived when it is closer than 0.3 units, with no square root
// needed.
constexpr float kArrivedSqrDistance = 0.09f;
constexpr float kAdditionalLightExtraSpeed = 15;

float SqrDistance(engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Never overshoots: a step that covers the rest of the way returns the target itself. With 10
// units to go and a step of 4, it moves 4/10 of the way.
engine::Vector2 MoveTowards(engine::Vector2 from, engine::Vector2 to, float maxStep) {
    const float distance = std::sqrt(SqrDistance(from, to));
    if (distance <= maxStep || distance == 0) {
        return to;
    }
    return from + (to - from) * (maxStep / distance);
}

void Place(const engine::Ref<engine::RectTransform>& glint, engine::Vector2 position) {
    if (engine::RectTransform* rect = glint.Get()) {
        rect->SetAnchoredPosition(position);
    }
}

}  // namespace

void LightAnim::Awake() {
    Place(lightTransform, lightStartPos);
    Place(additionalLightTransform, lightStartPos);
    ShowGlints(false);
}

void LightAnim::OnEnable() {
    // Stopped on disable together with the glints' moves it starts.
    static_cast<void>(StartRoutine(Sweep(this)));
}

void LightAnim::OnDisable() {
    StopAllRoutines();
    ShowGlints(false);
}

engine::Routine LightAnim::Sweep(LightAnim* self) {
    while (true) {
        self->ShowGlints(true);
        const engine::RoutineHandle first =
            self->StartRoutine(MoveGlint(self->lightTransform, self->lightTargetPos, self->speed));
        // Started before the first wait, so that both glints move at the same time.
        const engine::RoutineHandle second = self->StartRoutine(
            MoveGlint(self->additionalLightTransform, self->additioanlLightTargetPos,
                      self->speed + kAdditionalLightExtraSpeed));
        co_await engine::WaitForRoutine{first};
        co_await engine::WaitForRoutine{second};
        // Hidden before they are put back, so the jump to the start is not seen.
        self->ShowGlints(false);
        Place(self->lightTransform, self->lightStartPos);
        Place(self->additionalLightTransform, self->additioanlLightStartPos);
        co_await engine::WaitSeconds{self->lightAnimDelay};
    }
}

engine::Routine LightAnim::MoveGlint(engine::Ref<engine::RectTransform> glint,
                                     engine::Vector2 target, float speed) {
    engine::RectTransform* rect = glint.Get();
    if (!rect) {
        co_return;
    }
    // The step grows with the whole way, so long and short sweeps take about as long.
    const float distance = std::sqrt(SqrDistance(rect->anchoredPosition(), target));
    // The reference is read again each frame, since the glint may be gone after a wait.
    while ((rect = glint.Get()) &&
           SqrDistance(rect->anchoredPosition(), target) >= kArrivedSqrDistance) {
        // With 600 units to go at the start, speed 100 and a frame of 0.02 s, each step is 0.02 *
        // 700 = 14 units.
        rect->SetAnchoredPosition(MoveTowards(rect->anchoredPosition(), target,
                                              engine::Time::deltaTime() * (distance + speed)));
        co_await engine::NextFrame{};
    }
}

void LightAnim::ShowGlints(bool visible) const {
    for (const engine::Ref<engine::RectTransform>* glint :
         {&lightTransform, &additionalLightTransform}) {
        if (engine::RectTransform* rect = glint->Get()) {
            rect->gameObject()->SetActive(visible);
        }
    }
}

}  // namespace game
