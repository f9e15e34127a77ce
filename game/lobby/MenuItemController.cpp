/*
 * Binds a carousel item to a book, borrows the book's figure from the shared storage and gives it
 * back when the item is rebound or disabled. The figure either sways or runs the jumping loop;
 * both share one routine handle, so starting one replaces the other. An item that has just been
 * enabled falls back to the sway at the end of the frame unless a forced start cancels that. The
 * routines hold a reference to the item and check it after their waits, because the item or its
 * figure may be gone by then.
 */
#include "game/lobby/MenuItemController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioScript.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/LobbyEvent.h"
#include "game/events/LobbyTutorialEvents.h"
#include "game/lobby/BookAnimationStorage.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

namespace {

// The figure is drawn this much larger than its armature's own units.
constexpr float kFigureScale = 1.6f;

// Null when the item has no child or when its first child has no RectTransform.
engine::RectTransform* FigureHolder(engine::GameObject* item) {
    if (item->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<engine::RectTransform*>(&item->children().front()->transform());
}

}  // namespace

// The old figure goes back before the new one is borrowed, because ReturnArmature clears the
// armature field. Without a storage or a figure the item still keeps its book and key.
void MenuItemController::SetBook(const BookModel& model) {
    book = model;
    productKey_ = model.bookKey;
    ListenForBundles(true);
    ReturnArmature();
    BookAnimationStorage* storage = BookAnimationStorage::Instance;
    if (!storage) {
        return;
    }
    engine::Armature* figure =
        storage->GetBookAnimationInstance(productKey_, FigureHolder(gameObject()));
    if (!figure) {
        return;
    }
    armature = figure;
    figure->transform().SetAsFirstSibling();
    figure->transform().SetLocalScale({kFigureScale, kFigureScale, 1});
}

// The handle is kept so that EnableAnim can cancel the pending stop.
void MenuItemController::OnEnable() {
    disableCor_ = StartRoutine(StopWhenEnabled(this));
}

// The routines stop before the figure is returned, so none of them goes on driving a figure that
// another item may borrow.
void MenuItemController::OnDisable() {
    StopRoutine(disableCor_);
    disableCor_ = {};
    StopLoop();
    ReturnArmature();
    book.reset();
    ListenForBundles(false);
}

// Safe to repeat: the flag keeps SetBook, which runs at each binding, from adding a second
// listener. The handler is built from the same object and method for adding and removing, so that
// the two match.
void MenuItemController::ListenForBundles(bool listen) {
    if (listen == listensForBundles_) {
        return;
    }
    listensForBundles_ = listen;
    using ProgressMessenger = Messenger<float, std::optional<std::string>>;
    const auto handler =
        ProgressMessenger::Handler::Bind(this, &MenuItemController::OnBundleProgress);
    if (listen) {
        ProgressMessenger::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS, handler,
                                       gameObject());
    } else {
        ProgressMessenger::RemoveListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS, handler);
    }
}

void MenuItemController::OnBundleProgress(float progress, const std::optional<std::string>&) {
    // Only a finished load triggers the refresh: 0.99 does nothing, 1 does. The bundle's name is
    // not looked at.
    if (progress >= 1) {
        Messenger<>::Broadcast(LOBBY_EVENT::REFRESH);
    }
}

// Stops the figure before handing it back, so that it does not return to the storage still
// playing. Without a storage the reference is merely dropped.
void MenuItemController::ReturnArmature() {
    if (engine::Armature* figure = armature.Get(); figure && BookAnimationStorage::Instance) {
        figure->StopAll();
        BookAnimationStorage::Instance->ReturnBookAnimationInstanceToAnimContainer(figure);
    }
    armature = nullptr;
}

// Waits for at least one end of frame, then for the item to be active. DisableAnim leaves
// disableCor_ alone, so this routine does not stop itself through it.
engine::Routine MenuItemController::StopWhenEnabled(engine::Ref<MenuItemController> self) {
    co_await engine::EndOfFrame{};
    while (self && !self->isActiveAndEnabled()) {
        co_await engine::EndOfFrame{};
    }
    if (self) {
        self->DisableAnim();
    }
}

// Without a figure the start is put off to WaitForArmature, and a repeated call replaces the
// earlier wait. With forcedEnable false, a pending StopWhenEnabled can still end the loop at the
// end of the frame.
void MenuItemController::EnableAnim(bool forcedEnable) {
    if (!armature) {
        StopRoutine(waitForArmature_);
        waitForArmature_ = StartRoutine(WaitForArmature(this));
        return;
    }
    if (forcedEnable) {
        StopRoutine(disableCor_);
        disableCor_ = {};
    }
    StartLoop();
}

engine::Routine MenuItemController::WaitForArmature(engine::Ref<MenuItemController> self) {
    while (self && !self->armature) {
        co_await engine::NextFrame{};
    }
    if (self) {
        // StartLoop does not touch waitForArmature_, so the routine running here is not stopped by
        // its own call.
        self->StartLoop();
    }
}

void MenuItemController::StartLoop() {
    StopRoutine(animationLoop_);
    animationLoop_ = StartRoutine(AnimationLoop(this));
}

// Also drops a start that is still waiting for its figure, which would otherwise begin the loop
// later.
void MenuItemController::StopLoop() {
    StopRoutine(animationLoop_);
    animationLoop_ = {};
    StopRoutine(waitForArmature_);
    waitForArmature_ = {};
}

void MenuItemController::DisableAnim() {
    StopLoop();
    if (armature) {
        armature->StopAll();
        // Kept in the loop's handle, so that StartLoop ends the sway and StopLoop covers both.
        animationLoop_ = StartRoutine(Sway(this));
    }
}

engine::Routine MenuItemController::Sway(engine::Ref<MenuItemController> self) {
    // A figure whose data is still on its way sways as soon as it arrives.
    while (self && self->armature && !self->armature->data()) {
        co_await engine::NextFrame{};
    }
    if (self && self->armature && self->armature->HasAnimation(kNormalAnimation)) {
        (void)self->armature->Play(kNormalAnimation, 0);
    }
}

// Each round plays the active animation once, with the sound beside it, and then the normal one
// once. The loop ends when the item or its figure is gone.
engine::Routine MenuItemController::AnimationLoop(engine::Ref<MenuItemController> self) {
    // A figure whose data is still on its way starts as soon as it arrives.
    while (self && self->armature && !self->armature->data()) {
        co_await engine::NextFrame{};
    }
    while (self && self->armature) {
        // The book stays still, and silent, while the gift is the child's business.
        while (self && TutorialContext::IsTutorialOnGiftStage()) {
            co_await engine::NextFrame{};
        }
        if (!self || !self->armature) {
            co_return;
        }
        self->armature->Reset();
        std::shared_ptr<engine::AudioClip> sound;
        if (BookAnimationStorage::Instance) {
            sound = BookAnimationStorage::Instance->GetBookAnimationSound(self->ProductKey());
        }
        // A figure that cannot jump stays silent too.
        if (sound && self->armature->HasAnimation(kActiveAnimation)) {
            // Any key containing "monster" gets its sound 0.4 s late, others at once. The sound
            // runs in its own routine, so the delay does not hold up the jump.
            const bool monster = self->ProductKey().find("monster") != std::string::npos;
            (void)self->StartRoutine(PlayBookSound(sound, monster ? kMonsterSoundDelay : 0));
        }
        co_await engine::WaitForRoutine(self->StartRoutine(PlayOnce(self, kActiveAnimation)));
        if (!self || !self->armature) {
            co_return;
        }
        self->armature->StopAll();
        co_await engine::WaitForRoutine(self->StartRoutine(PlayOnce(self, kNormalAnimation)));
        if (!self || !self->armature) {
            co_return;
        }
        self->armature->StopAll();
    }
}

engine::Routine MenuItemController::PlayOnce(engine::Ref<MenuItemController> self,
                                             const char* name) {
    if (!self || !self->armature) {
        co_return;
    }
    auto state = self->armature->HasAnimation(name) ? self->armature->Play(name, 1) : nullptr;
    if (!state) {
        engine::Log::Error("The figure " + self->armature->name() + " has no animation " + name);
        // One frame, so that a figure with neither animation does not spin the loop.
        co_await engine::NextFrame{};
        co_return;
    }
    // Polls once a frame, so the waiting loop goes on only after the animation has ended.
    while (self && state->isPlaying()) {
        co_await engine::NextFrame{};
    }
}

// Takes the clip by value, so that it stays alive through the delay.
engine::Routine MenuItemController::PlayBookSound(std::shared_ptr<engine::AudioClip> sound,
                                                  double delay) {
    if (delay > 0) {
        co_await engine::WaitSeconds{delay};
    }
    if (AudioScript::Instance) {
        AudioScript::Instance->PlayAnimationSound(sound);
    }
}

// Outside the tutorial stage the HIDE event carries the key to LobbyAnimationController, which
// asks for the catalog once the hide has played. The answer is true on both paths.
bool MenuItemController::PerformPointerClick() {
    // In the tutorial's lobby stage the stage object opens the book once the helper has cheered.
    if (TutorialContext::IsTutorialOnLobbyStage()) {
        Messenger<std::string>::Broadcast(LOBBY_TUTORIAL_EVENTS::STEP_SUCCEED, productKey_);
    } else {
        Messenger<std::string>::Broadcast(ANIMATION_EVENT::HIDE, productKey_);
    }
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddUserAction(USER_STAT_ACTION::OPEN_CATALOG);
    }
    return true;
}

void MenuItemController::PlaySoundClick() const {
    if (soundClick && AudioScript::Instance) {
        AudioScript::Instance->PlaySound(soundClick);
    }
}

}  // namespace game
