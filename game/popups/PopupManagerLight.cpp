/*
 * Builds a hidden copy of each popup template for the current scene and shows, stacks and closes
 * these copies. Each scene load runs Init again, which fills the cache that ShowPopup reads.
 * Sibling order is the drawing order, so showing a popup places it by priority and the back key
 * looks for the last active child. After the first lobby load a routine waits for the popups to be
 * ready and then offers the child data form if its conditions hold.
 */
#include "game/popups/PopupManagerLight.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Templates.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/PopupEvent.h"
#include "game/events/SceneEvents.h"
#include "game/net/DevelopmentManager.h"
#include "game/net/InternetChecker.h"
#include "game/popups/BasePopupController.h"
#include "game/popups/PopupsInfoStorage.h"
#include "game/stats/GameTrackerManager.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/UiLayout.h"

namespace game {

void PopupManagerLight::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    popupsInited = false;
    Init();
}

void PopupManagerLight::Start() {
    // An instance that Awake turned away must not listen, or each back press would be handled
    // twice.
    if (Instance != this) {
        return;
    }
    sceneLoadedListener_ = engine::Application::Instance()->scenes().AddSceneLoadedListener(
        [this](engine::Scene&) { OnSceneLoaded(); });
    Messenger<>::AddListener(
        SCENE_EVENTS::LOBBY_FIRST_LOADED,
        Messenger<>::Handler::Bind(this, &PopupManagerLight::OnLobbyFirstLoaded), gameObject());
    Messenger<>::AddListener(
        POPUP_EVENT::ON_BACK_BUTTON_PRESSED,
        Messenger<>::Handler::Bind(this, &PopupManagerLight::OnBackButtonPressed), gameObject());
    SetContainerPriority(0);
}

void PopupManagerLight::OnDestroy() {
    if (Instance != this) {
        return;
    }
    if (sceneLoadedListener_ && engine::Application::Instance()) {
        engine::Application::Instance()->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    }
    Instance = nullptr;
}

void PopupManagerLight::OnSceneLoaded() {
    popupsInited = false;
    Init();
    Messenger<>::Broadcast(POPUP_EVENTS::POPUPS_INITED);
    // The flag goes up last, so the waiting child data routine doesn't ask for its popup before
    // Init has filled the cache.
    popupsInited = true;
}

void PopupManagerLight::Init() {
    // The cache is emptied before the canvas is looked up, so a scene without an object named
    // Canvas has no popups at all, and ShowPopup returns null there.
    popupsCache.clear();
    popupContainer = nullptr;
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        return;
    }
    engine::GameObject* object = UiLayout::Stretched(kContainerName, canvas);
    popupContainer = &UiLayout::RectOf(object);
    for (const PopupEntry& entry : popups) {
        engine::GameObject* popup = engine::Templates::Instantiate(entry.popupPrefab, object);
        if (!popup) {
            continue;
        }
        popup->SetName("Popup:" + EnumExtensions::GetName(entry.type));
        // Copies are kept switched off until ShowPopup turns them on; TopPopup relies on this to
        // tell shown ones from the rest.
        popup->SetActive(false);
        // If the list names a type twice, the later copy takes the entry and the earlier one stays
        // hidden in the container.
        popupsCache[entry.type] = popup;
    }
}

engine::GameObject* PopupManagerLight::ShowPopup(protocol::PopupType type) {
    const auto found = popupsCache.find(type);
    // The cache holds references, so an entry may be present while its object is gone; both cases
    // end in the warning.
    engine::GameObject* popup = found == popupsCache.end() ? nullptr : found->second.Get();
    if (!popup) {
        engine::Log::Warning("No popup " + EnumExtensions::GetName(type) + " in this scene");
        return nullptr;
    }
    const int priority = PopupsInfoStorage::Instance
                             ? PopupsInfoStorage::Instance->GetPopupPriority(type)
                             : PopupsInfoStorage::kDefaultPriority;
    // The count takes in hidden copies too. With six copies, priority 2 gives index 4, just below
    // the topmost; priority 1 gives index 5, which is the top, as for 0; the default of 10 exceeds
    // the count and goes to the bottom.
    const int count = static_cast<int>(popup->parent()->children().size());
    if (priority <= 0) {
        popup->transform().SetAsLastSibling();
    } else if (priority < count) {
        popup->transform().SetSiblingIndex(count - priority);
    } else {
        popup->transform().SetAsFirstSibling();
    }
    // Whatever the scene added to its canvas since, a popup is drawn over it.
    SetContainerPriority(0);
    popup->SetActive(true);
    return popup;
}

engine::GameObject* PopupManagerLight::ShowAgeCheckPopupWithAmplitudeEvent(
    const std::string& parameter) {
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::DISPLAYED_AGE_CHECK,
                                                        {parameter});
    }
    // The event above is recorded before this call, so it is sent even when the scene has no such
    // popup and null comes back.
    return ShowPopup(protocol::PopupType::AGE_CHECK);
}

void PopupManagerLight::SetContainerPriority(int priority) {
    engine::RectTransform* container = popupContainer.Get();
    if (!container) {
        return;
    }
    if (priority <= 0) {
        container->SetAsLastSibling();
    } else {
        // The number is used directly as an index here, so a larger one is drawn higher, the
        // reverse of a popup's priority.
        container->SetSiblingIndex(priority);
    }
}

engine::GameObject* PopupManagerLight::TopPopup() const {
    engine::RectTransform* container = popupContainer.Get();
    if (!container) {
        return nullptr;
    }
    const auto& children = container->gameObject()->children();
    // Later siblings are drawn over earlier ones, so the search runs from the end and stops at the
    // first active copy.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->activeSelf()) {
            return child->get();
        }
    }
    return nullptr;
}

void PopupManagerLight::OnBackButtonPressed() {
    engine::GameObject* top = TopPopup();
    if (!top) {
        return;
    }
    // Going through the virtual ClosePopup lets a popup add its own closing work, as the parents'
    // page does with its statistics.
    if (auto* controller = top->GetComponent<BasePopupController>()) {
        controller->ClosePopup();
    } else {
        top->SetActive(false);
    }
}

void PopupManagerLight::OnLobbyFirstLoaded() {
    static_cast<void>(
        StartRoutine(WaitAndShowChildDataPopup(engine::Ref<PopupManagerLight>(this))));
}

engine::Routine PopupManagerLight::WaitAndShowChildDataPopup(engine::Ref<PopupManagerLight> self) {
    // Passes straight through when the popups are ready; otherwise it looks again each frame, and
    // ends quietly if the manager goes away.
    while (self && !self->popupsInited) {
        co_await engine::NextFrame{};
    }
    if (self) {
        self->ShowChildDataPopup();
    }
}

void PopupManagerLight::ShowChildDataPopup() {
    const bool sent =
        GameTrackerManager::Instance && GameTrackerManager::Instance->IsUserSentChildData();
    const bool reachable =
        InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable();
    const bool asked =
        DevelopmentManager::Instance && DevelopmentManager::Instance->NeedShowChildDataPopup();
    // One reason is enough to skip the form. A missing tracker counts as not sent, while a missing
    // checker or DevelopmentManager prevents showing.
    if (TutorialContext::IsTutorialMode() || sent || !reachable || !asked) {
        return;
    }
    // The display event is recorded only if a copy was really shown.
    if (ShowPopup(protocol::PopupType::CHILD_DATA_COLLECTOR) && StatInfoController::Instance) {
        StatInfoController::Instance->AddAmplitudeEvent(
            AMPLITUDE_EVENT_TYPE::DISPLAYED_DATA_CHILD_WINDOW);
    }
}

}  // namespace game
