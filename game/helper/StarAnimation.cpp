/*
 * Builds a star and plays its life as two routines started at each activation: one raises and then
 * lowers the alpha, the other moves the star down every frame. The end of the fade is broadcast,
 * and the spawner's handler deactivates the star, which stops both routines and makes it ready for
 * reuse.
 */
#include "game/helper/StarAnimation.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "game/content/AnimationStorage.h"
#include "game/core/Messenger.h"
#include "game/events/HelperStarAnimEvents.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

constexpr float kStarSize = 40;
// The fade-in slows as it nears full alpha and would hardly ever arrive, so it counts as done
// here; kGone does the same for the fade-out.
constexpr float kOpaque = 0.9f;
constexpr float kGone = 0.1f;

// The share of the remaining way covered in this frame: 0.04 for a frame of 0.02 s. The cap of 1,
// reached at half a second, keeps a long frame from pushing the alpha outside 0 to 1.
float FadeStep() {
    return std::min(1.0f, 2 * engine::Time::deltaTime());
}

}  // namespace

void StarAnimation::RegisterTemplate() {
    engine::Templates::Register(
        kTemplateBuilder,
        [](const nlohmann::json&, engine::GameObject* parent) { return Build(parent); });
}

engine::Template StarAnimation::StarTemplate() {
    return {kTemplateBuilder, kTemplateBuilder, nlohmann::json::object()};
}

engine::GameObject* StarAnimation::Build(engine::GameObject* parent) {
    auto* star = UiLayout::Element(kTemplateBuilder, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                   {kStarSize, kStarSize});
    // Inactive before the animation component is added, so no fade starts while the star is still
    // being built.
    star->SetActive(false);
    auto* image = star->AddComponent<engine::Image>();
    // Stars fall over the helper and the scene; a tap goes through them.
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    star->AddComponent<StarAnimation>();
    if (AnimationStorage::Instance) {
        // The callback tests a reference instead of trusting the raw pointer, so an image that is
        // gone when the animation arrives is left alone.
        engine::Ref<engine::Image> target(image);
        AnimationStorage::Instance->Get(
            kAnimation,
            [target](std::shared_ptr<const Animation> animation) {
                if (animation && target) {
                    target->SetSprite(animation->Sprite(kSprite));
                }
            },
            star);
    }
    return star;
}

void StarAnimation::Awake() {
    starImg = GetComponent<engine::Image>();
}

void StarAnimation::OnEnable() {
    if (!starImg) {
        return;
    }
    // Deactivation stops both routines; the next activation starts the star's life again.
    static_cast<void>(StartRoutine(Fade(this)));
    static_cast<void>(StartRoutine(Fall(this)));
}

void StarAnimation::SetAlpha(float alpha) {
    engine::Color color = starImg->color();
    color.a = alpha;
    starImg->SetColor(color);
}

engine::Routine StarAnimation::Fade(StarAnimation* self) {
    float alpha = 0;
    self->SetAlpha(alpha);
    while (alpha < kOpaque) {
        // With a step of 0.04 the alpha runs 0.04, 0.0784 and so on. At a steady frame rate each
        // fade takes roughly 1.15 s, whatever that rate is.
        alpha += (1 - alpha) * FadeStep();
        self->SetAlpha(alpha);
        co_await engine::NextFrame{};
    }
    alpha = 1;
    self->SetAlpha(alpha);
    co_await engine::NextFrame{};
    while (alpha > kGone) {
        alpha *= 1 - FadeStep();
        self->SetAlpha(alpha);
        co_await engine::NextFrame{};
    }
    // The loop stops with some alpha left, up to kGone, so the rest is cleared before the star is
    // given back.
    self->SetAlpha(0);
    // The spawner deactivates the star inside this call, which ends this routine.
    Messenger<engine::GameObject*>::Broadcast(HELPER_STAR_ANIM_EVENT::STAR_DISABLED,
                                              self->gameObject());
}

// Has no end of its own; it runs until the star is deactivated.
engine::Routine StarAnimation::Fall(StarAnimation* self) {
    while (true) {
        engine::Transform& transform = self->transform();
        engine::Vector3 position = transform.position();
        position.y -= 1;
        transform.SetPosition(position);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
