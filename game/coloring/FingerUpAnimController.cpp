/*
 * Answers each finger-up position from the bus with a container object and a coroutine of its own,
 * so that bursts can overlap. The coroutine spawns one pooled copy for each entry of animsParams
 * under the container, then moves, fades and turns the copies frame by frame. At the end the
 * copies go back to the pool and the container is destroyed. The container, the copies and the
 * pool are tested again after waiting, since they can disappear between frames.
 */
#include "game/coloring/FingerUpAnimController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioScript.h"
#include "game/core/Messenger.h"
#include "game/events/FingerUpEvents.h"

namespace game {

namespace {

// In front of the page and of what lies on it.
constexpr float kDepth = 5;
constexpr float kFullTurn = -360;

void SetAlpha(engine::Image* image, float alpha) {
    if (image) {
        engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

}  // namespace

void FingerUpAnimController::Awake() {
    if (!pool) {
        pool = GetComponent<engine::ObjectPool>();
    }
    Messenger<engine::Vector2>::AddListener(
        FINGER_UP_EVENTS::ANIM,
        Messenger<engine::Vector2>::Handler::Bind(this, &FingerUpAnimController::OnFingerUpAnim),
        gameObject());
}

void FingerUpAnimController::OnFingerUpAnim(const engine::Vector2& worldTouchPos) {
    // A switched-off burst could not run, and its container would stay behind.
    if (!isActiveAndEnabled()) {
        return;
    }
    auto* container =
        engine::GameObject::Create<engine::RectTransform>(kContainerName, gameObject());
    container->transform().SetPosition({worldTouchPos.x, worldTouchPos.y, kDepth});
    static_cast<void>(StartRoutine(Burst(this, engine::Ref<engine::GameObject>(container))));
    if (fingerUpSound && AudioScript::Instance) {
        AudioScript::Instance->PlaySound(fingerUpSound);
    }
}

engine::Routine FingerUpAnimController::Burst(FingerUpAnimController* self,
                                              engine::Ref<engine::GameObject> container) {
    struct Piece {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Image> image;
        engine::Vector2 direction;
        bool rotation = false;
    };
    engine::ObjectPool* objectPool = self->pool.Get();
    if (!objectPool) {
        engine::Log::Error("FingerUpAnimController on " + self->gameObject()->name() +
                           " has no object pool: the burst is not shown");
        // Nothing else removes the container made for this burst, so it must go here too.
        engine::Object::Destroy(container.Get());
        co_return;
    }
    std::vector<Piece> pieces;
    for (const FingerUpAnimView& view : self->animsParams) {
        engine::GameObject* object = objectPool->Spawn(view.templ, container.Get(), {0, 0, kDepth});
        // A piece that could not be spawned is left out; the rest of the burst still plays.
        if (!object) {
            continue;
        }
        Piece piece{object, object->GetComponent<engine::Image>(), view.moveDirection,
                    view.rotation};
        // A reused copy may still have the alpha its last burst faded it to.
        SetAlpha(piece.image.Get(), 1);
        pieces.push_back(std::move(piece));
    }
    float elapsed = 0;
    while (elapsed <= self->animLiveTime) {
        const float dt = engine::Time::deltaTime();
        // Alpha shrinks by a share of itself: a frame of 0.02 s multiplies it by 0.96. The cap
        // stops a frame longer than half a second from making alpha negative.
        const float fade = 1 - std::min(1.0f, 2 * dt);
        for (Piece& piece : pieces) {
            engine::GameObject* object = piece.object.Get();
            if (!object) {
                continue;
            }
            engine::Transform& transform = object->transform();
            engine::Vector3 position = transform.localPosition();
            // The direction is not normalised, so its length scales the speed: length 1 covers
            // about 120 units in 0.6 s.
            position.x += piece.direction.x * dt * kSpeed;
            position.y += piece.direction.y * dt * kSpeed;
            transform.SetLocalPosition(position);
            if (engine::Image* image = piece.image.Get()) {
                SetAlpha(image, image->color().a * fade);
            }
            if (piece.rotation) {
                const float angle = transform.localRotation();
                // Each frame turns the piece by the share dt of the angle still left, so the spin
                // slows down: with dt 0.02 it goes from 0 to -7.2, then to about -14.3.
                transform.SetLocalRotation(angle + (kFullTurn - angle) * dt);
            }
        }
        elapsed += dt;
        co_await engine::NextFrame{};
        if (!container) {
            co_return;
        }
    }
    // The pool may have gone with its own object meanwhile.
    if (engine::ObjectPool* stillThere = self->pool.Get()) {
        for (Piece& piece : pieces) {
            if (piece.object) {
                stillThere->Despawn(piece.object.Get());
            }
        }
    }
    engine::Object::Destroy(container.Get());
}

}  // namespace game
