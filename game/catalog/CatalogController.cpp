/*
 * Drives the catalog screen: it fills the adapter with books, sizes and positions the list,
 * follows the centred book and turns taps into page loads. INIT_SCROLL_CONTENT starts the setup,
 * and the list's initialized event then sends the cell animators to CatalogAnimationController.
 * That controller's CATALOG_SHOWN ends the first-load phase, during which content is hidden and
 * scrolling frozen. From then on Update treats a change of the centred item as the user's move and
 * reports it. Freezing goes through the shared CatalogParams, which the arrow buttons also check.
 */
#include "game/catalog/CatalogController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioScript.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/events/CatalogEvents.h"
#include "game/events/CatalogTutorialEvents.h"
#include "game/events/HelperEvents.h"
#include "game/events/TitleEvent.h"
#include "game/lobby/TitleStorage.h"
#include "game/screen/ResolutionsController.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

namespace {

using NoArg = Messenger<>::Handler;

// Gives the position in the configured book order, or -1 when the key is unknown or there is no
// configuration.
int32_t BookIndexOf(const std::string& bookKey) {
    if (!ConfigStorage::Instance) {
        return -1;
    }
    const auto& names = ConfigStorage::Instance->GetBookNames();
    const auto found = std::find(names.begin(), names.end(), bookKey);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

}  // namespace

void CatalogController::Awake() {
    Messenger<int32_t>::AddListener(
        CATALOG_EVENTS::INIT_SCROLL_CONTENT,
        Messenger<int32_t>::Handler::Bind(this, &CatalogController::InitScroll), gameObject());
    if (engine::ScrollList* list = List()) {
        engine::Ref<CatalogController> self(this);
        // The returned handle is kept so that OnDestroy can remove exactly this listener from the
        // list.
        initializedListener_ = list->initializedEvent().Add([self] {
            if (self) {
                self->OnListInitialized();
            }
        });
    }
}

void CatalogController::Start() {
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(CATALOG_EVENTS::CATALOG_REFRESH,
                             NoArg::Bind(this, &CatalogController::OnRefresh), owner);
    Messenger<>::AddListener(CATALOG_EVENTS::FREEZE_CATALOG,
                             NoArg::Bind(this, &CatalogController::OnFreeze), owner);
    Messenger<>::AddListener(CATALOG_EVENTS::UNFREEZE_CATALOG,
                             NoArg::Bind(this, &CatalogController::OnUnfreeze), owner);
    Messenger<>::AddListener(CATALOG_EVENTS::RETURN_BUTTON_CLICKED,
                             NoArg::Bind(this, &CatalogController::OnReturnButtonClicked), owner);
    Messenger<int32_t>::AddListener(CATALOG_EVENTS::CHANGED_ACTUAL_ITEMS_COUNT,
                                    Messenger<int32_t>::Handler([](const int32_t&) {}), owner);
    Messenger<>::AddListener(ANIMATION_EVENT::CATALOG_SHOWN,
                             NoArg::Bind(this, &CatalogController::OnCatalogShown), owner);
}

void CatalogController::OnDestroy() {
    if (engine::ScrollList* list = List()) {
        list->initializedEvent().Remove(initializedListener_);
    }
    // The lobby centres the book shown last.
    if (!activeBookKey_.empty() && ConfigStorage::Instance && BookStorage::Instance) {
        const int32_t index = BookIndexOf(activeBookKey_);
        if (index >= 0) {
            BookStorage::Instance->CurrIndexBook = index;
        }
    }
}

// Null until the adapter has woken and stored its list, so callers check the result each time.
engine::ScrollList* CatalogController::List() const {
    return catalogAdapter ? catalogAdapter->Parameters.list.Get() : nullptr;
}

CatalogParams* CatalogController::Params() const {
    return catalogAdapter ? &catalogAdapter->Parameters : nullptr;
}

void CatalogController::OnListInitialized() {
    // Listeners hear that the catalogue is ready before the show transition starts.
    Messenger<>::Broadcast(CATALOG_EVENTS::CATALOGUE_INIT);
    Messenger<AnimatorList>::Broadcast(ANIMATION_EVENT::SHOW, GetCurrentViewHolderAnimators());
}

void CatalogController::InitScroll(const int32_t& currBookIndex) {
    SetBooksData();
    InitContent(currBookIndex);
}

void CatalogController::SetBooksData() {
    if (!catalogAdapter || !ConfigStorage::Instance || !BookStorage::Instance) {
        return;
    }
    for (const std::string& bookKey : ConfigStorage::Instance->GetBookNames()) {
        auto pages = BookStorage::Instance->GetPageConfigs(bookKey);
        // Books without pages get no entry. On a repeated call try_emplace keeps the pages already
        // stored for a book.
        if (!pages.empty()) {
            catalogAdapter->books.try_emplace(bookKey, std::move(pages));
        }
    }
}

void CatalogController::InitContent(int32_t currBookIndex) {
    engine::ScrollList* list = List();
    CatalogParams* params = Params();
    if (!list || !params) {
        return;
    }
    // Each item fills the view.
    params->itemSize = list->viewport()->rect().width;
    // The new item width is passed on before the count and the scroll position that depend on it.
    list->SetParams(*params);
    list->SetItemsCount(ConfigStorage::Instance ? ConfigStorage::Instance->GetMaxBooks() : 0);
    currIndexToScroll = currBookIndex;
    if (list->itemsCount() < 2) {
        Messenger<>::Broadcast(CATALOG_EVENTS::DISABLE_BUTTONS);
        params->FreezeScroll();
    } else {
        Messenger<>::Broadcast(CATALOG_EVENTS::SHOW_BUTTONS);
        params->UnFreezeScroll();
    }
    actualItemsCount = list->itemsCount();
    // CatalogAnimationController keeps this number and uses it to decide whether its show has to
    // unfreeze the catalog.
    Messenger<int32_t>::Broadcast(CATALOG_EVENTS::CHANGED_ACTUAL_ITEMS_COUNT, actualItemsCount);
    if (currIndexToScroll >= 0 && currIndexToScroll < actualItemsCount) {
        list->ScrollTo(currIndexToScroll, 0, 0);
    }
    // Before the first show the cells' content is hidden, so that the appear animation can reveal
    // it. The freeze overrides the release just above and lasts until UNFREEZE_CATALOG.
    if (firstLoadCatalog) {
        if (CatalogViewHolder* active = ActiveViewHolder()) {
            SetContentShown(*active, false);
        }
        params->FreezeScroll();
    }
}

// Asks the list for the item nearest the middle of the viewport, (0.5, 0.5). The cast relies on
// CatalogAdapter creating every holder as a CatalogViewHolder.
CatalogViewHolder* CatalogController::ActiveViewHolder() const {
    engine::ScrollList* list = List();
    if (!list || !list->initialized()) {
        return nullptr;
    }
    float distance = 0;
    return static_cast<CatalogViewHolder*>(list->GetViewsHolderClosestToViewportPoint(
        canvas.Get(), nullptr, {0.5f, 0.5f}, 0.5f, distance));
}

void CatalogController::Update() {
    if (!catalogAdapter || !List() || !List()->initialized()) {
        return;
    }
    CatalogViewHolder* active = ActiveViewHolder();
    // Runs every frame, but goes on only when another item has become the closest one.
    if (!active || active->itemIndex == lastVhIndex) {
        return;
    }
    if (BookStorage::Instance) {
        const int32_t index = BookIndexOf(active->BookKey);
        if (index >= 0) {
            BookStorage::Instance->CurrIndexBook = index;
        }
    }
    currIndexToScroll = active->itemIndex;
    activeBookKey_ = active->BookKey;
    // During the first load the change comes from the setup, so it is neither logged nor reported
    // as the user's. Later books are reached by scrolling: their content is shown at once and
    // their animators are stopped.
    if (!firstLoadCatalog) {
        if (StatInfoController::Instance) {
            StatInfoController::Instance->LogBooksChange(active->BookKey);
        }
        SetContentShown(*active, true);
        for (const auto& cell : active->iconControllers) {
            if (cell && cell->animator) {
                cell->animator->SetEnabled(false);
            }
        }
        Messenger<>::Broadcast(HELPER_EVENTS::USER_CHANGE_CATALOG);
    }
    // The book key itself serves as the title when the storage is absent or has no entry for it.
    TitleData title{.titleName = active->BookKey};
    if (TitleStorage::Instance) {
        title = TitleStorage::Instance->GetTitleData(active->BookKey).value_or(title);
    }
    Messenger<TitleData>::Broadcast(TITLE_EVENT::CHANGE_TEXT, title);
    lastVhIndex = active->itemIndex;
}

void CatalogController::OnPointerDown(engine::PointerEventData&) {
    // Each press starts as a possible tap; OnBeginDrag turns it into a drag, and OnPointerUp then
    // ignores it.
    drag = false;
}

void CatalogController::OnBeginDrag(engine::PointerEventData&) {
    drag = true;
}

void CatalogController::OnPointerUp(engine::PointerEventData& event) {
    if (!drag) {
        HandleTap(event.position);
    }
}

// Finds the cell of the centred book under the point and opens its page. The sound comes before
// the viewport test, so a tap beside the list is heard too.
void CatalogController::HandleTap(engine::Vector2 screenPos) {
    if (returnButtonClicked) {
        return;
    }
    if (tapSound && AudioScript::Instance) {
        AudioScript::Instance->PlaySound(tapSound);
    }
    engine::ScrollList* list = List();
    if (!list || !list->viewport() || !list->viewport()->WorldRect().Contains(screenPos)) {
        return;
    }
    CatalogViewHolder* active = ActiveViewHolder();
    if (!active) {
        return;
    }
    for (const auto& ref : active->iconControllers) {
        IconController* cell = ref.Get();
        if (!cell || !cell->gameObject()->activeInHierarchy() ||
            !cell->IsScreenPosInIcon(screenPos) || clickedOnPicture) {
            continue;
        }
        // From here on the condition above rejects every cell, so a second tap cannot open another
        // page while the first one loads.
        clickedOnPicture = true;
        if (TutorialContext::IsTutorialOnCatalogStage()) {
            // During the tutorial's catalog stage the tapped cell is only announced, and the page
            // is not loaded here.
            Messenger<engine::Ref<IconController>>::Broadcast(CATALOG_TUTORIAL_EVENTS::STEP_SUCCEED,
                                                              engine::Ref<IconController>(cell));
        } else {
            // Opening the page may replace this scene; nothing of it is touched afterwards.
            cell->LoadPage();
        }
        return;
    }
}

// Moves one book forward and wraps at the end: with 5 books, index 4 gives 5, which becomes 0.
// Without a wrap currIndexToScroll is left to Update, so a second click before the next book is
// centred aims at the same book.
void CatalogController::NextTheme() {
    CatalogParams* params = Params();
    if (!canClickArrowButtons || !params || params->IsFreezedScroll() ||
        TutorialContext::IsTutorialMode()) {
        return;
    }
    int32_t i = currIndexToScroll + 1;
    if (i > actualItemsCount - 1) {
        i -= actualItemsCount;
        currIndexToScroll = i;
    }
    JumpTo(i);
}

void CatalogController::PrevTheme() {
    CatalogParams* params = Params();
    if (!canClickArrowButtons || !params || params->IsFreezedScroll() ||
        TutorialContext::IsTutorialMode()) {
        return;
    }
    int32_t i = currIndexToScroll - 1;
    if (i < 0) {
        // Below zero i is -1, so with 5 books this gives 5 - 1 = 4, the last one.
        i = actualItemsCount - std::abs(i);
        currIndexToScroll = i;
    }
    JumpTo(i);
}

void CatalogController::JumpTo(int32_t index) {
    engine::ScrollList* list = List();
    if (!list || index < 0 || index >= list->itemsCount()) {
        return;
    }
    const int32_t n = list->itemsCount();
    // Targets near either end set the position first, which keeps a wrap from scrolling through
    // all the books between. With 10 books, 8 and 9 use position 0, 0 to 2 use position 1, and 3
    // to 7 scroll from where the list stands. In a short list the first test wins: with 3 books,
    // index 1 uses position 0.
    if (n - 2 <= index && index <= n) {
        list->SetNormalizedPosition(0);
    } else if (0 <= index && index <= 2) {
        list->SetNormalizedPosition(1);
    }
    list->ScrollTo(index, 0.5f, 0.5f);
}

// Cells switched off because the book has fewer pages are left out, so the transitions spend no
// step on them.
AnimatorList CatalogController::GetCurrentViewHolderAnimators() const {
    AnimatorList animators;
    if (CatalogViewHolder* active = ActiveViewHolder()) {
        for (const auto& cell : active->iconControllers) {
            if (cell && cell->gameObject()->activeSelf() && cell->animator) {
                animators.emplace_back(cell->animator.Get());
            }
        }
    }
    return animators;
}

void CatalogController::OnRefresh() {
    InitContent(BookStorage::Instance ? BookStorage::Instance->CurrIndexBook : 0);
    // A refresh shows the cells at full size straight away instead of growing them in again.
    for (const auto& animator : GetCurrentViewHolderAnimators()) {
        if (animator) {
            animator->SetTrigger("VISIBLE");
        }
    }
}

void CatalogController::OnFreeze() {
    if (CatalogParams* params = Params()) {
        params->FreezeScroll();
    }
}

void CatalogController::OnUnfreeze() {
    // Once the way back has begun, a late end of the show transition must not make the catalog
    // movable again.
    if (returnButtonClicked) {
        return;
    }
    if (CatalogParams* params = Params()) {
        // One book never moves.
        if (List() && List()->itemsCount() >= 2) {
            params->UnFreezeScroll();
        }
    }
    // Set even for a single book; the arrows still do nothing there, because they also check for a
    // frozen scroll.
    canClickArrowButtons = true;
}

// Returns the screen point for the helper's middle, or (0, 0) when no active cell can serve as its
// anchor.
engine::Vector2 CatalogController::HelperPosition() const {
    CatalogViewHolder* active = ActiveViewHolder();
    if (!active) {
        return {0, 0};
    }
    // The lowest row's first cell: left of it, the grid leaves room on every screen class.
    // Cells may still be growing in: their places and sizes count, not their scale.
    const float s = canvas ? canvas->scaleFactor() : 1;
    std::optional<engine::Vector2> corner;
    for (const auto& icon : active->iconControllers) {
        const auto* rect =
            icon ? dynamic_cast<const engine::RectTransform*>(&icon->transform()) : nullptr;
        if (!rect || !icon->gameObject()->activeInHierarchy()) {
            continue;
        }
        const engine::Vector3 p = rect->position();
        // The cell's lower left corner in screen units: with x = 500, width 200, pivot 0.5 and
        // scale 2, the left edge is at 500 - 200 = 300.
        const engine::Vector2 c{p.x - rect->rect().width * rect->pivot().x * s,
                                p.y - rect->rect().height * rect->pivot().y * s};
        // Corners within one unit in height count as the same row, and the leftmost wins there.
        // After (300, 50.4), the corner (100, 50) is taken because it is further left, not because
        // it is lower.
        if (!corner || c.y < corner->y - 1 || (std::abs(c.y - corner->y) <= 1 && c.x < corner->x)) {
            corner = c;
        }
    }
    if (!corner) {
        return {0, 0};
    }
    // Going up by half the helper's size puts its lower edge level with the cell's; going left by
    // the gap and half its size keeps the gap between them.
    return {corner->x - s * (kHelperGap + kHelperHalfSize), corner->y + s * kHelperHalfSize};
}

void CatalogController::OnCatalogShown() {
    Messenger<HELPER_STRATEGY, engine::Vector2>::Broadcast(
        HELPER_EVENTS::INIT_HELPER, HELPER_STRATEGY::CATALOG, HelperPosition());
    // The next change of book that Update sees counts as the user's, and InitContent no longer
    // hides content or forces a freeze.
    firstLoadCatalog = false;
}

// Switches each cell's first child, the part the appear animation reveals, and leaves the cell
// itself active so that its animator can still run.
void CatalogController::SetContentShown(CatalogViewHolder& holder, bool shown) {
    for (const auto& cell : holder.iconControllers) {
        if (cell && !cell->gameObject()->children().empty()) {
            cell->gameObject()->children()[0]->SetActive(shown);
        }
    }
}

}  // namespace game
