/*
 * Loads the helper's animator controller and turns play calls into animator triggers. Start or the
 * first Play, whichever comes sooner, makes the one request; OnAnimation then sets the sprites,
 * parses the controller and fires a trigger left waiting. A failure is final: from then on Play
 * returns 0 and callers carry on without clips.
 */
#include "game/helper/HelperAnimationControllerScript.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

constexpr char kCalmSprite[] = "helper_calm";
constexpr char kZzzSprite[] = "helper_zzz";

}  // namespace

void HelperAnimationControllerScript::BuildParts(engine::GameObject* root) {
    auto* script = root->GetComponent<HelperAnimationControllerScript>();
    // A script already on root is reused and only gets its parts filled in.
    if (!script) {
        script = root->AddComponent<HelperAnimationControllerScript>();
    }
    auto* look = UiLayout::Stretched("Look", root);
    auto* body = UiLayout::Stretched("Body", look)->AddComponent<engine::Image>();
    body->SetPreserveAspect(true);
    // The helper's own image: a tap on it is a tap on the helper.
    body->SetRaycastTarget(true);
    // Above right of the head, where the sleep clips start it.
    auto* zzz = UiLayout::Element("Zzz", look, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {64, 64})
                    ->AddComponent<engine::Image>();
    zzz->SetPreserveAspect(true);
    // Must not catch taps, or it would take those meant for whatever lies under it.
    zzz->SetRaycastTarget(false);
    // Alpha 0 keeps the image invisible until something raises it.
    zzz->SetColor({1, 1, 1, 0});
    script->body = body;
    script->zzz = zzz;
    script->animator = look->AddComponent<engine::Animator>();
}

void HelperAnimationControllerScript::Start() {
    Request();
}

void HelperAnimationControllerScript::Request() {
    if (requested_) {
        return;
    }
    // Set before the checks below, so a missing animator or storage is not looked for again at the
    // next Play.
    requested_ = true;
    if (!animator) {
        Fail("The helper has no animator: it stays still");
        return;
    }
    if (!AnimationStorage::Instance) {
        Fail("No AnimationStorage for the helper: it stays still");
        return;
    }
    // The answer may come after this component is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    engine::Ref<HelperAnimationControllerScript> self(this);
    AnimationStorage::Instance->Get(
        kAnimation,
        [self](std::shared_ptr<const Animation> animation) {
            if (self) {
                self->OnAnimation(animation);
            }
        },
        gameObject());
}

void HelperAnimationControllerScript::OnAnimation(
    const std::shared_ptr<const Animation>& animation) {
    if (!animation) {
        Fail("The helper has no animation: it stays still");
        return;
    }
    // Tested again because the animator may have gone while the animation was loading.
    engine::Animator* target = animator.Get();
    if (!target) {
        Fail("The helper has no animator: it stays still");
        return;
    }
    if (body) {
        body->SetSprite(animation->Sprite(kCalmSprite));
    }
    if (zzz) {
        zzz->SetSprite(animation->Sprite(kZzzSprite));
    }
    target->SetSpriteResolver(animation->Resolver());
    if (!target->ParseController(animation->data, kAnimation)) {
        // The animator has said why.
        failed_ = true;
        return;
    }
    ready_ = true;
    // The Play that left this trigger has already returned 0, so its caller did not wait for any
    // clip.
    if (!pendingTrigger_.empty()) {
        target->SetTrigger(pendingTrigger_);
        pendingTrigger_.clear();
    }
}

void HelperAnimationControllerScript::Fail(const std::string& reason) {
    // failed_ also serves as the log guard: the first reason is written and later ones are
    // dropped.
    if (!failed_) {
        failed_ = true;
        engine::Log::Warning(reason);
    }
}

float HelperAnimationControllerScript::Play(const char* trigger) {
    // Asked for here too: the behaviour may play before this component's first frame.
    Request();
    // Checked after Request, which can itself set failed_ when the animator or the storage is
    // missing.
    if (failed_) {
        return 0;
    }
    if (!ready_) {
        // Overwrites an earlier trigger: CALM followed by JOY before the controller arrives fires
        // just JOY.
        pendingTrigger_ = trigger;
        return 0;
    }
    engine::Animator* target = animator.Get();
    if (!target) {
        Fail("The helper has no animator: it stays still");
        return 0;
    }
    target->SetTrigger(trigger);
    return target->GetCurrentClipLength(0);
}

float HelperAnimationControllerScript::PlayCalmAnimation() {
    return Play(CALM_TRIGGER);
}

float HelperAnimationControllerScript::PlaySleepAnimation() {
    switch (engine::Random::Range(0, 3)) {
        case 2:
            return Play(SLEEP_TRIGGER_2);
        case 1:
            return Play(SLEEP_TRIGGER_1);
        // Takes 0, and would also take any value other than 1 and 2, so some sleep trigger is
        // fired whatever the draw.
        default:
            return Play(SLEEP_TRIGGER_0);
    }
}

float HelperAnimationControllerScript::PlayLaughtAnimation() {
    return Play(LAUGHT_TRIGGER);
}

float HelperAnimationControllerScript::PlayTeleportAnimation() {
    return Play(VANISH_TRIGGER);
}

float HelperAnimationControllerScript::PlayEmergenceAnimation() {
    return Play(EMERGENCE_TRIGGER);
}

float HelperAnimationControllerScript::PlayJoyAnimation() {
    return Play(JOY_TRIGGER);
}

std::string HelperAnimationControllerScript::StateName() const {
    const engine::Animator* target = animator.Get();
    return target ? target->GetCurrentStateName(0) : std::string();
}

}  // namespace game
