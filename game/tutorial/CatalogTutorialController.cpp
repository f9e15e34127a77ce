/*
 * Turns the bus events of the catalog stage into calls of the base stage class: voice, idle
 * timers, pointing hand and success. The aim is worked out anew whenever the gesture asks for it,
 * by searching the active book for a tappable cell and storing its centre in
 * pictureElementPointerPos; a failed search leaves the last place there. A tapped cell travels
 * inside the end action, so its page loads only when the success is over.
 */
#include "game/tutorial/CatalogTutorialController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/catalog/CatalogController.h"
#include "game/core/Messenger.h"
#include "game/events/CatalogTutorialEvents.h"
#include "game/helper/VoiceOverStorage.h"

namespace game {

namespace {

engine::Vector2 Centre(const engine::Rect& rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

}  // namespace

void CatalogTutorialController::Awake() {
    engine::GameObject* owner = gameObject();
    using Plain = Messenger<>::Handler;
    using Cell = Messenger<engine::Ref<IconController>>;
    Messenger<>::AddListener(CATALOG_TUTORIAL_EVENTS::OPEN_AUDIO,
                             Plain::Bind(this, &CatalogTutorialController::OnOpenAudio), owner);
    Messenger<>::AddListener(CATALOG_TUTORIAL_EVENTS::RUN_IDLE_TIMER,
                             Plain::Bind(this, &CatalogTutorialController::RunIdleTimers), owner);
    Messenger<>::AddListener(CATALOG_TUTORIAL_EVENTS::POINTER,
                             Plain::Bind(this, &CatalogTutorialController::PlayPointingAnimation),
                             owner);
    Cell::AddListener(CATALOG_TUTORIAL_EVENTS::STEP_SUCCEED,
                      Cell::Handler::Bind(this, &CatalogTutorialController::OnStepSucceed), owner);
    // The list may not have laid out its pages yet; the gesture looks again.
    static_cast<void>(AimAtFirstCell());
}

void CatalogTutorialController::OnOpenAudio() {
    PlayOpenAudio(kOpenAudioDelay);
}

void CatalogTutorialController::RunIdleTimers() {
    StartIdleTimers();
}

void CatalogTutorialController::PlayPointingAnimation() {
    if (animController) {
        // Passes a callable instead of a point, so the cells are searched when the hand needs them
        // and not when the event arrives.
        animController->PlayPointerAnimation([this] { return PictureElementPointerPos(); },
                                             nullptr);
    }
}

void CatalogTutorialController::OnStepSucceed(const engine::Ref<IconController>& ic) {
    // The lambda holds its own Ref, because the parameter is only a reference and may be gone when
    // the end action runs.
    engine::Ref<IconController> cell = ic;
    BroadcastStepPassedAfterAnimation([cell] {
        if (!cell) {
            engine::Log::Warning("The tapped page is gone: the catalog stays");
            return;
        }
        cell->LoadPage();
    });
}

void CatalogTutorialController::BroadcastStepPassedAfterAnimation(
    std::function<void()> onEndAction) {
    Succeed(std::move(onEndAction));
}

std::shared_ptr<engine::AudioClip> CatalogTutorialController::PromptClip() {
    return VoiceOverStorage::Instance ? VoiceOverStorage::Instance->GetVoicePetCatalog() : nullptr;
}

bool CatalogTutorialController::AimAtFirstCell() {
    IconController* cell = FirstTappableCell();
    if (!cell) {
        return false;
    }
    const engine::Vector2 at =
        Centre(static_cast<engine::RectTransform&>(cell->transform()).WorldRect());
    pictureElementPointerPos = engine::Vector3{at.x, at.y, 0};
    return true;
}

std::optional<engine::Vector3> CatalogTutorialController::PictureElementPointerPos() {
    // The search stands first in the condition because it has to run on each call; the flag only
    // keeps the warning to one per stage object.
    if (!AimAtFirstCell() && !reportedNoCell_) {
        reportedNoCell_ = true;
        engine::Log::Warning(gameObject()->name() +
                             " finds no page cell to point at: the hand keeps its place");
    }
    return pictureElementPointerPos;
}

IconController* CatalogTutorialController::FirstTappableCell() {
    engine::GameObject* list = engine::GameObject::Find(kListName);
    auto* controller = list ? list->GetComponent<CatalogController>() : nullptr;
    CatalogViewHolder* active = controller ? controller->ActiveViewHolder() : nullptr;
    if (!active) {
        return nullptr;
    }
    const engine::Rect view = static_cast<engine::RectTransform&>(list->transform()).WorldRect();
    for (const engine::Ref<IconController>& ref : active->iconControllers) {
        IconController* cell = ref.Get();
        if (!cell || !cell->gameObject()->activeInHierarchy()) {
            continue;
        }
        const engine::Vector2 at =
            Centre(static_cast<engine::RectTransform&>(cell->transform()).WorldRect());
        // Both tests use the cell's centre. In a view from x 0 to 800, a cell spanning 700 to 1000
        // has its centre at 850 and is passed over, though part of it shows.
        if (view.Contains(at) && cell->IsScreenPosInIcon(at)) {
            return cell;
        }
    }
    return nullptr;
}

}  // namespace game
