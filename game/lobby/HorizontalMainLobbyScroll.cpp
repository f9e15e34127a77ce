/*
 * Update looks up the view nearest the middle each frame and, when its index differs from
 * lastItemIndex and no drag is on, makes it the selected one: figure, title and the helper's
 * notice follow. Taps are judged against that same lastItemIndex, so they open the selected book
 * and scroll to another one. Messages freeze and unfreeze the carousel, with tutorial mode keeping
 * it frozen. When the list's items are refreshed, the carousel returns to the current book, and
 * the helper is placed then or, in a tutorial, once the lobby is shown.
 */
#include "game/lobby/HorizontalMainLobbyScroll.h"

#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ApplicationInfo.h"
#include "engine/ui/RectTransform.h"
#include "game/content/BookStorage.h"
#include "game/core/Messenger.h"
#include "game/device/DebugLoggerScript.h"
#include "game/events/AnimationEvent.h"
#include "game/events/HelperEvents.h"
#include "game/events/LobbyEvent.h"
#include "game/events/TitleEvent.h"
#include "game/lobby/MainLobbyScrollViewHolder.h"
#include "game/lobby/MenuItemController.h"
#include "game/lobby/TitleStorage.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

namespace {

using NoArgHandler = Messenger<>::Handler;

// Larger than any real distance; if MiddleView still finds it after the search, no view was near.
constexpr float kNoView = std::numeric_limits<float>::max();

}  // namespace

void HorizontalMainLobbyScroll::Awake() {
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(LOBBY_EVENT::REFRESH,
                             NoArgHandler::Bind(this, &HorizontalMainLobbyScroll::RefreshItems),
                             owner);
    Messenger<>::AddListener(LOBBY_EVENT::FREEZE,
                             NoArgHandler::Bind(this, &HorizontalMainLobbyScroll::FreezeScroll),
                             owner);
    Messenger<>::AddListener(LOBBY_EVENT::UNFREEZE,
                             NoArgHandler::Bind(this, &HorizontalMainLobbyScroll::UnFreezeScroll),
                             owner);
    // The refresh listener is added only once the list reports that it is initialized. Without a
    // list the component stays alive, and its methods check for null.
    if (engine::ScrollList* scrollList = list()) {
        initializedListener_ = scrollList->initializedEvent().Add([this] { OnListInitialized(); });
    } else {
        engine::Log::Error("The lobby carousel has no list to drive");
    }
}

void HorizontalMainLobbyScroll::Start() {
    if (MainLobbyScrollParams* parameters = params()) {
        // Goes to the parameters directly rather than through UnFreezeScroll, so it takes effect
        // in tutorial mode too and leaves isFreezed alone.
        parameters->UnFreezeScroll();
    }
    Messenger<>::AddListener(ANIMATION_EVENT::LOBBY_SHOWN,
                             NoArgHandler::Bind(this, &HorizontalMainLobbyScroll::OnLobbyShown),
                             gameObject());
}

// Both list listeners capture this, so they must not outlive the component.
void HorizontalMainLobbyScroll::OnDestroy() {
    if (engine::ScrollList* scrollList = list()) {
        scrollList->initializedEvent().Remove(initializedListener_);
        scrollList->itemsRefreshedEvent().Remove(refreshedListener_);
    }
}

engine::ScrollList* HorizontalMainLobbyScroll::list() const {
    return adapter ? adapter->list() : nullptr;
}

MainLobbyScrollParams* HorizontalMainLobbyScroll::params() const {
    return adapter ? &adapter->Parameters : nullptr;
}

// Null until the list is initialized, so callers that get a view may rely on the list being there.
MainLobbyScrollViewHolder* HorizontalMainLobbyScroll::MiddleView() const {
    engine::ScrollList* scrollList = list();
    if (!scrollList || !scrollList->initialized()) {
        return nullptr;
    }
    engine::Canvas* lobbyCanvas = canvas.Get();
    auto* canvasRect =
        lobbyCanvas ? dynamic_cast<engine::RectTransform*>(&lobbyCanvas->transform()) : nullptr;
    float distance = kNoView;
    engine::ScrollViewHolder* view = scrollList->GetViewsHolderClosestToViewportPoint(
        lobbyCanvas, canvasRect, {0.5f, 0.5f}, 0.5f, distance);
    if (distance == kNoView) {
        return nullptr;
    }
    return dynamic_cast<MainLobbyScrollViewHolder*>(view);
}

// Checking each frame catches every way the middle can change, whether by a drag that has ended, a
// smooth scroll after a tap or a jump to the current book.
void HorizontalMainLobbyScroll::Update() {
    if (adapter) {
        SelectMiddleItem();
    }
}

void HorizontalMainLobbyScroll::SelectMiddleItem() {
    MainLobbyScrollViewHolder* middle = MiddleView();
    // The rest runs once per change of selection, not once per frame. With lastItemIndex 2, a
    // middle view of index 3 passes, and the next frame stops here. During a drag the old
    // selection stands, even if other items cross the middle.
    if (!middle || middle->itemIndex == lastItemIndex || isDrag) {
        return;
    }
    if (middle->item) {
        middle->item->EnableAnim(false);
    }
    // The selection made when the lobby opens is not the user's doing, so it is not announced as a
    // change.
    if (!firstSelectCatalog) {
        Messenger<>::Broadcast(HELPER_EVENTS::USER_CHANGE_CATALOG);
    }
    firstSelectCatalog = false;
    if (!middle->localizationKey.empty()) {
        ChangeTitle(middle->localizationKey);
    } else {
        engine::Log::Error("Lobby cannot change titile: vh.localizationKey is NULL. vh.ItemIndex=" +
                           std::to_string(middle->itemIndex) + "; midItem.ProductKey=" +
                           (middle->item ? middle->item->ProductKey() : ""));
    }
    engine::ScrollList* scrollList = list();
    // Silences all the other visible items, not just the previously selected one, as several may
    // have passed by since the last selection.
    for (int i = 0; i < scrollList->visibleItemsCount(); ++i) {
        auto* view = static_cast<MainLobbyScrollViewHolder*>(scrollList->GetItemViewsHolder(i));
        if (view && view->itemIndex != middle->itemIndex && view->item) {
            view->item->DisableAnim();
        }
    }
    lastItemIndex = middle->itemIndex;
}

void HorizontalMainLobbyScroll::ChangeTitle(const std::string& bookKey) const {
    if (!TitleStorage::Instance) {
        return;
    }
    // A book without title data leaves the shown title unchanged.
    if (const auto title = TitleStorage::Instance->GetTitleData(bookKey)) {
        Messenger<TitleData>::Broadcast(TITLE_EVENT::CHANGE_TEXT, *title);
    }
}

// A tap is a press with no drag begun before the click: the press sets isClick, OnBeginDrag clears
// it, and OnPointerClick uses it up.
void HorizontalMainLobbyScroll::OnPointerDown(engine::PointerEventData&) {
    isClick = true;
}

void HorizontalMainLobbyScroll::OnBeginDrag(engine::PointerEventData&) {
    isDrag = true;
    isClick = false;
}

// Changes only the title and not lastItemIndex, so that SelectMiddleItem still sees a new
// selection after the drag.
void HorizontalMainLobbyScroll::OnDrag(engine::PointerEventData&) {
    // The title follows the finger; the figures switch once the drag ends.
    MainLobbyScrollViewHolder* middle = MiddleView();
    if (isDrag && middle && !middle->localizationKey.empty()) {
        ChangeTitle(middle->localizationKey);
    }
}

void HorizontalMainLobbyScroll::OnEndDrag(engine::PointerEventData&) {
    isDrag = false;
}

void HorizontalMainLobbyScroll::OnPointerClick(engine::PointerEventData& event) {
    if (!isClick) {
        return;
    }
    isClick = false;
    engine::ScrollList* scrollList = list();
    if (!scrollList) {
        return;
    }
    const bool tutorial = TutorialContext::IsTutorialMode();
    // Collected first: opening or scrolling may rebind the views.
    std::vector<MainLobbyScrollViewHolder*> hit;
    for (int i = 0; i < scrollList->visibleItemsCount(); ++i) {
        auto* view = static_cast<MainLobbyScrollViewHolder*>(scrollList->GetItemViewsHolder(i));
        if (view && view->root && view->root->activeInHierarchy()) {
            auto* rect = dynamic_cast<engine::RectTransform*>(&view->root->transform());
            if (rect && rect->WorldRect().Contains(event.position)) {
                hit.push_back(view);
            }
        }
    }
    for (MainLobbyScrollViewHolder* view : hit) {
        MenuItemController* item = view->item;
        // Tested again for each hit, because opening one book sets bookClicked and must keep an
        // overlapping item from acting on the same tap. A frozen carousel ignores taps, except in
        // tutorial mode.
        if (!item || bookClicked || (isFreezed && !tutorial)) {
            continue;
        }
        item->PlaySoundClick();
        // In tutorial mode the selected book can be opened, while a tap on a side item only plays
        // its sound.
        if (view->itemIndex == lastItemIndex) {
            OpenBook(*item, view->localizationKey);
        } else if (!tutorial) {
            ScrollToItemWithKey(item->ProductKey());
        }
    }
}

// Opens the selected book as a tap on its item would, but without the tutorial exception: a frozen
// carousel ignores the title in every mode. Before the first selection lastItemIndex is -1 and no
// view matches.
void HorizontalMainLobbyScroll::OnTitleClick() {
    engine::ScrollList* scrollList = list();
    if (!scrollList || bookClicked || isFreezed) {
        return;
    }
    for (int i = 0; i < scrollList->visibleItemsCount(); ++i) {
        auto* view = static_cast<MainLobbyScrollViewHolder*>(scrollList->GetItemViewsHolder(i));
        if (view && view->item && view->itemIndex == lastItemIndex) {
            view->item->PlaySoundClick();
            OpenBook(*view->item, view->localizationKey);
            return;
        }
    }
}

void HorizontalMainLobbyScroll::OpenBook(MenuItemController& item, const std::string& bookKey) {
    // Set before the call, so that a tap handled during it finds the lobby busy. The result then
    // decides: false allows another try, true blocks further openings. The click is counted for
    // statistics either way.
    bookClicked = true;
    bookClicked = item.PerformPointerClick();
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::CLICKED_ON_CATALOG,
                                                        {bookKey});
    }
}

// Searches only the views the list currently holds; a key that is not among them does nothing. The
// first match is centred over kScrollToItemSeconds, and Update selects it when it becomes the
// middle one.
void HorizontalMainLobbyScroll::ScrollToItemWithKey(const std::string& bookKey) {
    engine::ScrollList* scrollList = list();
    if (!scrollList) {
        return;
    }
    for (int i = 0; i < scrollList->visibleItemsCount(); ++i) {
        auto* view = static_cast<MainLobbyScrollViewHolder*>(scrollList->GetItemViewsHolder(i));
        if (!view || !view->item || view->item->ProductKey() != bookKey) {
            continue;
        }
        // The callback runs after the scroll, when this component may be gone, so it holds a
        // reference to the adapter instead of this.
        engine::Ref<MainLobbyScrollAdapter> owner = adapter;
        scrollList->SmoothScrollTo(
            view->itemIndex, kScrollToItemSeconds, 0.5f, 0.5f, [](float) { return true; },
            [owner] {
                if (owner) {
                    owner->Parameters.UnFreezeScroll();
                }
            });
        return;
    }
}

void HorizontalMainLobbyScroll::RefreshItems() {
    if (adapter) {
        adapter->ResetItemsCount();
    }
}

void HorizontalMainLobbyScroll::FreezeScroll() {
    // The flag is set even while the list is being dragged, so taps are ignored from now on; the
    // scroll parameters are frozen only when no drag is running.
    isFreezed = true;
    engine::ScrollList* scrollList = list();
    if (MainLobbyScrollParams* parameters = params();
        parameters && !(scrollList && scrollList->isDragging())) {
        parameters->FreezeScroll();
    }
}

void HorizontalMainLobbyScroll::UnFreezeScroll() {
    // An unfreeze message during a tutorial must not release the carousel, so it is dropped and
    // isFreezed stays as it was.
    if (TutorialContext::IsTutorialMode()) {
        return;
    }
    isFreezed = false;
    if (MainLobbyScrollParams* parameters = params()) {
        parameters->UnFreezeScroll();
    }
}

void HorizontalMainLobbyScroll::OnListInitialized() {
    engine::ScrollList* scrollList = list();
    // A nonzero refreshedListener_ means this has already run; a second listener would handle each
    // refresh twice.
    if (!scrollList || refreshedListener_) {
        return;
    }
    refreshedListener_ = scrollList->itemsRefreshedEvent().Add(
        [this](int previousCount, int count) { OnItemsRefreshed(previousCount, count); });
    // A grown-up's diagnostic panel is not for a child at every start: development builds only.
    if (engine::ApplicationInfo::isDevelopmentBuild() && DebugLoggerScript::Instance) {
        DebugLoggerScript::Instance->ShowDebugPopupWithFileInfo();
    }
}

void HorizontalMainLobbyScroll::OnItemsRefreshed(int, int count) {
    engine::ScrollList* scrollList = list();
    // An empty list has nothing to scroll to, and firstInit stays true until a refresh brings
    // items.
    if (!scrollList || count <= 0) {
        return;
    }
    const int n = MainLobbyScrollAdapter::ItemsCount();
    int c = BookStorage::Instance ? BookStorage::Instance->CurrIndexBook : 0;
    // A book the configuration no longer has (or none) brings the child back to the first.
    if (c < 0 || c >= n || c >= count) {
        c = 0;
    }
    // The first and last items go to the ends of the scroll range before being centred. With 8
    // books, index 0 gives 1 and index 7 gives 0, while 1 to 6 are only centred. A single book
    // counts as the first.
    if (c == 0) {
        scrollList->SetNormalizedPosition(1.0f);
    } else if (c > n - 2) {
        scrollList->SetNormalizedPosition(0.0f);
    }
    scrollList->ScrollTo(c, 0.5f, 0.5f);
    if (auto* view =
            dynamic_cast<MainLobbyScrollViewHolder*>(scrollList->GetItemViewsHolderIfVisible(c));
        view && view->item) {
        view->item->EnableAnim(true);
    }
    const bool tutorial = TutorialContext::IsTutorialMode();
    // A tutorial starts at the first book whatever the current one is, and holds the carousel
    // there.
    if (tutorial) {
        scrollList->ScrollTo(0, 0.5f, 0.5f);
        FreezeScroll();
    } else {
        UnFreezeScroll();
    }
    firstInit = false;
    // In tutorial mode the helper waits for OnLobbyShown instead.
    if (!tutorial) {
        PlaceHelper();
    }
}

void HorizontalMainLobbyScroll::OnLobbyShown() {
    if (TutorialContext::IsTutorialMode()) {
        PlaceHelper();
    }
}

// Sends the helper to the middle item, or to (0, 0) when there is no such view or its root has no
// children. The offset grows with the canvas scale: at a scale of 1.5 it is 90, so a corner at
// (400, 300) gives (310, 210).
void HorizontalMainLobbyScroll::PlaceHelper() const {
    engine::Vector2 position{0, 0};
    MainLobbyScrollViewHolder* middle = MiddleView();
    if (middle && middle->root && !middle->root->children().empty()) {
        // From the frame's lower-left corner rather than its middle, so that the helper rests
        // beside the book instead of over it.
        const engine::Transform& frame = middle->root->children().front()->transform();
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&frame);
        const engine::Vector3 world = frame.position();
        const engine::Vector2 corner =
            rect ? engine::Vector2{rect->WorldRect().x, rect->WorldRect().y}
                 : engine::Vector2{world.x, world.y};
        const float offset = kHelperOffset * (canvas ? canvas->scaleFactor() : 1.0f);
        position = {corner.x - offset, corner.y - offset};
    }
    Messenger<HELPER_STRATEGY, engine::Vector2>::Broadcast(HELPER_EVENTS::INIT_HELPER,
                                                           HELPER_STRATEGY::LOBBY, position);
}

}  // namespace game
