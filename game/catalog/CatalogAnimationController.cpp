/*
 * Runs the catalog's two transitions as routines started by the SHOW and HIDE broadcasts, each of
 * which carries the animators of the cells to move. Show triggers the cells one by one and counts
 * them, and each cell's finish callback counts down until the last one releases the catalog. Hide
 * ends a running show, shrinks the cells and asks for the lobby after the last clip's length. The
 * item count must arrive before Show starts, since it decides whether there is scrolling to
 * release.
 */
#include "game/catalog/CatalogAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "game/catalog/IconController.h"
#include "game/core/Messenger.h"
#include "game/events/CatalogEvents.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

namespace {

using ListHandler = Messenger<AnimatorList>::Handler;

}  // namespace

void CatalogAnimationController::Awake() {
    // The flag is static and would otherwise keep the value left by the previous catalog.
    IsShowAnimationDone = false;
    engine::GameObject* owner = gameObject();
    Messenger<AnimatorList>::AddListener(
        ANIMATION_EVENT::SHOW, ListHandler::Bind(this, &CatalogAnimationController::OnShow), owner);
    Messenger<AnimatorList>::AddListener(
        ANIMATION_EVENT::HIDE, ListHandler::Bind(this, &CatalogAnimationController::OnHide), owner);
    Messenger<int32_t>::AddListener(
        CATALOG_EVENTS::CHANGED_ACTUAL_ITEMS_COUNT,
        Messenger<int32_t>::Handler::Bind(this, &CatalogAnimationController::OnItemsCount), owner);
}

void CatalogAnimationController::OnShow(const AnimatorList& animators) {
    picElementAnimators = animators;
    if (showRoutine_) {
        // A repeated SHOW restarts the sequence, so two routines never trigger cells and change
        // the counter side by side.
        StopRoutine(showRoutine_);
    }
    showRoutine_ = StartRoutine(Show(engine::Ref<CatalogAnimationController>(this)));
}

void CatalogAnimationController::OnHide(const AnimatorList& animators) {
    if (showRoutine_) {
        // A show still in progress would go on triggering cells to grow while they shrink.
        StopRoutine(showRoutine_);
        showRoutine_ = {};
    }
    picElementAnimators = animators;
    static_cast<void>(StartRoutine(Hide(engine::Ref<CatalogAnimationController>(this))));
}

engine::Routine CatalogAnimationController::Show(engine::Ref<CatalogAnimationController> self) {
    self->countActiveAnimator = 0;
    // With fewer than two items there is nothing to scroll, so cells are not counted and the end
    // of this routine marks the show as done.
    const bool unfreeze = self->actualItemsCount >= 2;
    co_await engine::WaitSeconds{kShowDelay};
    // The loop works on a copy, because a later broadcast may replace the member during one of the
    // waits.
    const AnimatorList animators = self->picElementAnimators;
    for (const engine::Ref<engine::Animator>& animator : animators) {
        if (!self) {
            co_return;
        }
        if (!animator) {
            continue;
        }
        if (unfreeze) {
            ++self->countActiveAnimator;
            if (auto* cell = animator->GetComponent<IconController>()) {
                // Set before the trigger, so it is in place when the appear animation ends. The
                // cell may outlive this controller, hence the check.
                cell->AnimatorFinishEvent = [self] {
                    if (self) {
                        self->OnCellShown();
                    }
                };
            }
        }
        animator->SetTrigger(self->showTrigger);
        co_await engine::WaitSeconds{kCellStep};
    }
    if (!self) {
        co_return;
    }
    Messenger<>::Broadcast(ANIMATION_EVENT::ENABLE_ARMATURE);
    Messenger<>::Broadcast(ANIMATION_EVENT::CATALOG_SHOWN);
    if (!unfreeze) {
        IsShowAnimationDone = true;
    }
}

void CatalogAnimationController::OnCellShown() {
    // Compares the count before the decrement: three cells give 3, 2, 1, and the call that sees 1
    // is the last. In tutorial mode the catalog is not unfrozen here.
    const int32_t before = countActiveAnimator--;
    if (before <= 1) {
        if (!TutorialContext::IsTutorialMode()) {
            Messenger<>::Broadcast(CATALOG_EVENTS::UNFREEZE_CATALOG);
        }
        IsShowAnimationDone = true;
    }
}

engine::Routine CatalogAnimationController::Hide(engine::Ref<CatalogAnimationController> self) {
    for (const engine::Ref<engine::Animator>& animator : self->uiAnimators) {
        if (animator) {
            animator->SetTrigger(self->reversedTrigger);
        }
    }
    const AnimatorList animators = self->picElementAnimators;
    for (const engine::Ref<engine::Animator>& animator : animators) {
        if (animator) {
            // CatalogController switches off the animators of books reached by scrolling, and a
            // disabled one would not play the shrink.
            animator->SetEnabled(true);
            animator->Play("Reversed", 0, 0);
        }
        co_await engine::WaitSeconds{kCellStep};
        if (!self) {
            co_return;
        }
    }
    Messenger<>::Broadcast(ANIMATION_EVENT::DISABLE_ARMATURE);
    // The steps only space out the starts, so the last cell is still shrinking here; its clip
    // length is waited out before the lobby loads.
    float length = 0;
    if (!animators.empty() && animators.back()) {
        length = animators.back()->GetCurrentClipLength(0);
    }
    co_await engine::WaitSeconds{length};
    if (self) {
        Messenger<>::Broadcast(SceneLoaderEvents::LOAD_LOBBY);
    }
}

}  // namespace game
