/*
 * Connects the recycling list on the same object to the books: the configuration decides how many
 * items there are, while the open books in the storage decide what each one shows. Awake hands the
 * list its parameters and this adapter, and Start then sets the first item count. From there the
 * list calls back to create views and to bind them to an index.
 */
#include "game/lobby/MainLobbyScrollAdapter.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/lobby/MainLobbyScrollViewHolder.h"
#include "game/lobby/MenuItemController.h"

namespace game {

void MainLobbyScrollAdapter::Awake() {
    list_ = GetComponent<engine::ScrollList>();
    engine::ScrollList* scrollList = list_.Get();
    if (!scrollList) {
        engine::Log::Error("MainLobbyScrollAdapter needs a ScrollList on " + gameObject()->name());
        return;
    }
    // Set before the parameters are handed over, so that freezing the scroll can reach the list.
    Parameters.list = scrollList;
    scrollList->SetParams(Parameters);
    scrollList->SetAdapter(this);
}

void MainLobbyScrollAdapter::Start() {
    if (engine::ScrollList* scrollList = list_.Get()) {
        scrollList->ResetItems(ItemsCount());
    }
}

// Detaches the adapter, so that a list that outlives it does not call into a destroyed object.
void MainLobbyScrollAdapter::OnDestroy() {
    if (engine::ScrollList* scrollList = list_.Get()) {
        scrollList->SetAdapter(nullptr);
    }
}

int MainLobbyScrollAdapter::ItemsCount() {
    return ConfigStorage::Instance ? ConfigStorage::Instance->GetMaxBooks() : 0;
}

void MainLobbyScrollAdapter::ResetItemsCount() {
    if (engine::ScrollList* scrollList = list_.Get()) {
        scrollList->SetItemsCount(ItemsCount());
    }
}

engine::ScrollViewHolder* MainLobbyScrollAdapter::CreateViewHolder(int itemIndex) {
    engine::ScrollList* scrollList = list_.Get();
    if (!Parameters.itemTemplate || !scrollList || !scrollList->content()) {
        engine::Log::Error("The lobby has no item template to show item " +
                           std::to_string(itemIndex));
        return nullptr;
    }
    engine::GameObject* root = Parameters.itemTemplate(*scrollList->content()->gameObject());
    if (!root) {
        return nullptr;
    }
    auto holder = std::make_unique<MainLobbyScrollViewHolder>();
    holder->root = root;
    holder->item = root->GetComponent<MenuItemController>();
    // The caller takes ownership of the holder.
    return holder.release();
}

void MainLobbyScrollAdapter::UpdateViewHolder(engine::ScrollViewHolder& holder) {
    // The cast relies on the holders coming from CreateViewHolder, which makes no other type.
    auto& view = static_cast<MainLobbyScrollViewHolder&>(holder);
    MenuItemController* item = view.item;
    if (!item) {
        return;
    }
    item->DisableAnim();
    // Books that are not built yet leave the item empty until the next refresh.
    const std::vector<BookModel> books =
        BookStorage::Instance ? BookStorage::Instance->GetOpenBooks() : std::vector<BookModel>{};
    // The configuration may count more books than are open: with 10 items and 7 open books,
    // indices 7 to 9 get no SetBook call. The sign is checked first because a negative index would
    // turn into a huge size_t.
    if (view.itemIndex >= 0 && static_cast<size_t>(view.itemIndex) < books.size()) {
        item->SetBook(books[static_cast<size_t>(view.itemIndex)]);
    }
    view.localizationKey = item->ProductKey();
    view.root->SetName(kItemNamePrefix + view.localizationKey);
}

}  // namespace game
