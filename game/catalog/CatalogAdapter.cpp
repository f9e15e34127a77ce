/*
 * Binds books to the recycled items of a ScrollList and keeps the animated elements of the latest
 * bound item playing in turn. Awake hands the list its parameters and this adapter; the list then
 * has holders created and bound through the two overrides. Each binding looks up the book by item
 * index, fills the cells with its pages and collects the cells that got an animated element. Those
 * cells form the queue of a routine that replaces the one from the previous binding.
 */
#include "game/catalog/CatalogAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "game/catalog/CatalogInsideAnimationStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"

namespace game {

void CatalogAdapter::Awake() {
    list_ = GetComponent<engine::ScrollList>();
    engine::ScrollList* scrollList = list_.Get();
    if (!scrollList) {
        engine::Log::Error("CatalogAdapter needs a ScrollList on " + gameObject()->name());
        return;
    }
    // The list is stored in Parameters as well, which is where CatalogController finds it; until
    // this has run, the controller sees no list.
    Parameters.list = scrollList;
    scrollList->SetParams(Parameters);
    scrollList->SetAdapter(this);
    if (CatalogInsideAnimationStorage::Instance) {
        // An element whose armature arrives after the binding gets onto its cell by binding
        // the views again.
        CatalogInsideAnimationStorage::Instance->onInstanceAdded = [list = list_] {
            if (list && list->initialized()) {
                list->Refresh();
            }
        };
    }
}

void CatalogAdapter::OnDestroy() {
    if (engine::ScrollList* scrollList = list_.Get()) {
        scrollList->SetAdapter(nullptr);
    }
    // The storage has a single callback slot, so it is emptied when the catalog goes away.
    if (CatalogInsideAnimationStorage::Instance) {
        CatalogInsideAnimationStorage::Instance->onInstanceAdded = nullptr;
    }
}

engine::ScrollViewHolder* CatalogAdapter::CreateViewHolder(int itemIndex) {
    engine::ScrollList* scrollList = list_.Get();
    if (!Parameters.itemTemplate || !scrollList || !scrollList->content()) {
        engine::Log::Error("The catalog has no item template to show item " +
                           std::to_string(itemIndex));
        return nullptr;
    }
    auto* holder = new CatalogViewHolder();
    holder->root = Parameters.itemTemplate(*scrollList->content()->gameObject());
    holder->CollectViews();
    return holder;
}

void CatalogAdapter::UpdateViewHolder(engine::ScrollViewHolder& holder) {
    // The cast holds because CreateViewHolder makes no other kind of holder.
    UpdateViewsHolder(static_cast<CatalogViewHolder&>(holder));
}

void CatalogAdapter::UpdateViewsHolder(CatalogViewHolder& holder) {
    if (books.empty()) {
        engine::Log::Warning("scroll doesn't has pages!");
        return;
    }
    // The item index picks the book name below, so it must lie within the configured number of
    // books.
    if (!ConfigStorage::Instance || holder.itemIndex < 0 ||
        holder.itemIndex >= ConfigStorage::Instance->GetMaxBooks()) {
        return;
    }
    const std::string bookKey =
        ConfigStorage::Instance->GetBookNames()[static_cast<size_t>(holder.itemIndex)];
    const auto found = books.find(bookKey);
    // A named empty list lets both branches of the choice yield an existing vector, so pages
    // refers to the book's own list without copying it. A book without pages thus switches all its
    // cells off.
    const std::vector<std::shared_ptr<ColoringPageConfig>> noPages;
    const auto& pages = found == books.end() ? noPages : found->second;
    CatalogInsideAnimationStorage* store = CatalogInsideAnimationStorage::Instance;
    std::vector<IconController*> animated;
    for (size_t i = 0; i < holder.iconControllers.size(); ++i) {
        IconController* cell = holder.iconControllers[i].Get();
        if (!cell) {
            continue;
        }
        // A shorter book leaves its extra cells out.
        cell->gameObject()->SetActive(i < pages.size());
        if (i >= pages.size()) {
            // Cells are recycled between books, so an element left from the previous book has to
            // go. With four cells and three pages, i = 3 ends up here.
            cell->DisableArmature();
            continue;
        }
        const std::shared_ptr<ColoringPageConfig>& page = pages[i];
        cell->SetPageToLoad(page);
        cell->gameObject()->SetName("PageCell:" + page->UniqueId);
        cell->SetIcon(page->iconPV);
        engine::Armature* element = nullptr;
        // The animated element is used only when it is already cached and the page's icon has no
        // coloringIcon; otherwise the cell shows its icon alone.
        if (store && store->IsAnimationKeyContainsInCache(page->UniqueId) &&
            !page->iconPV->coloringIcon) {
            engine::GameObject* holderPart = nullptr;
            // The element's parent is the first child of the cell's first child; it stays null
            // when the cell has no such part.
            engine::GameObject* content = cell->gameObject()->children().empty()
                                              ? nullptr
                                              : cell->gameObject()->children()[0].get();
            if (content && !content->children().empty()) {
                holderPart = content->children()[0].get();
            }
            element = store->GetPictureElementAnimationInstance(page->UniqueId, holderPart);
        }
        if (element) {
            element->transform().SetAsLastSibling();
            element->transform().SetLocalScale(
                {Parameters.elementScale, Parameters.elementScale, 1});
            cell->SetArmature(element, store->GetAnimationSound(page->UniqueId));
            animated.push_back(cell);
        } else {
            cell->DisableArmature();
        }
    }
    // A cell gets into this list only through the store, so the store is not null inside this
    // block.
    if (!animated.empty()) {
        std::deque<engine::Ref<IconController>> queue = store->scheduleCatalogAnimations(animated);
        if (animationStarter) {
            // Two starters at once would play elements from two queues, so the earlier one ends
            // before the new one begins.
            StopRoutine(animationStarter);
        }
        Messenger<>::Broadcast(ANIMATION_EVENT::ENABLE_ARMATURE);
        animationStarter = StartRoutine(DelayedAnimationStarter(
            engine::Ref<CatalogAdapter>(this), std::move(queue),
            store->GetPictureElementsStartAnimDelay(), store->GetPictureElementsAnimRepeatDelay()));
    }
    holder.BookKey = bookKey;
}

// Plays the queue round and round: with cells A, B, C it plays A and leaves B, C, A, so each
// cell's turn returns after three repeat delays. The arguments are held by value, and self is
// checked after each wait, because the adapter may be destroyed while the routine sleeps.
engine::Routine CatalogAdapter::DelayedAnimationStarter(
    engine::Ref<CatalogAdapter> self, std::deque<engine::Ref<IconController>> queue,
    float startDelay, float repeatDelay) {
    co_await engine::WaitSeconds{startDelay};
    while (self && !queue.empty()) {
        engine::Ref<IconController> cell = queue.front();
        queue.pop_front();
        if (cell && cell->isActiveAndEnabled()) {
            static_cast<void>(self->StartRoutine(IconController::PlayAnimation(cell)));
        }
        // A hidden or destroyed cell keeps its place and its delay, so the rhythm of the others
        // does not change and a cell shown again rejoins.
        queue.push_back(cell);
        co_await engine::WaitSeconds{repeatDelay};
    }
}

}  // namespace game
