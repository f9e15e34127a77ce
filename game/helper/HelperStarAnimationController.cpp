/*
 * Runs a fixed set of stars in a cycle. The loop takes the star at the front of the pool, places
 * it and activates it; the star then fades on its own and broadcasts STAR_DISABLED, and the
 * handler deactivates it and queues it at the back. The paint events only flip a flag that the
 * loop reads before each spawn.
 */
#include "game/helper/HelperStarAnimationController.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Templates.h"
#include "game/core/Messenger.h"
#include "game/events/HelperStarAnimEvents.h"

namespace game {

void HelperStarAnimationController::Start() {
    if (engine::GameObject* canvasObject = engine::GameObject::Find("Canvas")) {
        canvas = canvasObject->GetComponent<engine::Canvas>();
    }
    Messenger<engine::GameObject*>::AddListener(
        HELPER_STAR_ANIM_EVENT::STAR_DISABLED,
        Messenger<engine::GameObject*>::Handler::Bind(
            this, &HelperStarAnimationController::OnStarDisabled),
        gameObject());
    Messenger<>::AddListener(
        HELPER_STAR_ANIM_EVENT::DONT_SPAWN_STARS,
        Messenger<>::Handler::Bind(this, &HelperStarAnimationController::OnDontSpawnStars),
        gameObject());
    Messenger<>::AddListener(
        HELPER_STAR_ANIM_EVENT::SPAWN_STARS,
        Messenger<>::Handler::Bind(this, &HelperStarAnimationController::OnSpawnStars),
        gameObject());
    GenerateStars();
    if (!canvas) {
        engine::Log::Warning("No Canvas in the scene: the helper's stars stay hidden");
        return;
    }
    // Set only when there is a canvas, so OnEnable starts no loop in a scene without one.
    started_ = true;
    static_cast<void>(StartRoutine(SpawnLoop(this)));
}

void HelperStarAnimationController::OnEnable() {
    // Deactivation stopped the loop; the first activation starts it in Start.
    if (started_) {
        static_cast<void>(StartRoutine(SpawnLoop(this)));
    }
}

void HelperStarAnimationController::GenerateStars() {
    for (int i = 0; i < starsAnimParams.GetStarCount(); ++i) {
        engine::GameObject* star = engine::Templates::Instantiate(starTemplate, gameObject());
        // One failure ends the filling, and the pool keeps the stars made so far.
        if (!star) {
            return;
        }
        star->SetActive(false);
        starsPool.emplace_back(star);
    }
}

void HelperStarAnimationController::SpawnStar() {
    if (starsPool.empty() || !canvas) {
        return;
    }
    engine::GameObject* star = starsPool.front().Get();
    starsPool.pop_front();
    // The entry has already been popped, so a destroyed star leaves the pool for good instead of
    // blocking its front.
    if (!star) {
        return;
    }
    const float radius = starsAnimParams.GetStarSpawnRadius() * canvas->scaleFactor();
    // Uniform over the disc: the square root keeps the middle from crowding.
    const float distance = std::sqrt(engine::Random::Range(0.0f, 1.0f)) * radius;
    const float angle = engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    engine::Vector3 position = transform().position();
    position.x += distance * std::cos(angle);
    // The circle's centre lies half a radius above this object. With a spawn radius of 90 and a
    // canvas scale of 2, the radius is 180 and stars appear from 90 below to 270 above.
    position.y += distance * std::sin(angle) + radius * 0.5f;
    star->transform().SetPosition(position);
    // Activated last, because activation starts the star's fade and fall, which should begin at
    // the new place.
    star->SetActive(true);
}

void HelperStarAnimationController::OnStarDisabled(engine::GameObject* star) {
    // Only this spawner's own living stars come back, so the pool never holds a star twice.
    if (!star || star->parent() != gameObject() || !star->activeSelf()) {
        return;
    }
    // Deactivating before queueing makes a repeated broadcast for the same star fail the
    // activeSelf check above.
    star->SetActive(false);
    starsPool.emplace_back(star);
}

void HelperStarAnimationController::OnDontSpawnStars() {
    canSpawnStars = false;
}

void HelperStarAnimationController::OnSpawnStars() {
    canSpawnStars = true;
}

engine::Routine HelperStarAnimationController::SpawnLoop(HelperStarAnimationController* self) {
    while (true) {
        if (!self->starsPool.empty() && self->canSpawnStars) {
            self->SpawnStar();
            co_await engine::WaitSeconds{self->starsAnimParams.GetStarSpawnDelay()};
        }
        // With nothing to spawn, the loop looks again every frame, so a returned star or the end
        // of painting is noticed without a full delay.
        co_await engine::NextFrame{};
    }
}

}  // namespace game
