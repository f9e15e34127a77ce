#pragma once
// Fills the lobby carousel's recycling list: one item per book of the configuration, made from
// the item template and bound to the book it shows now.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListAdapter.h"
#include "game/lobby/MainLobbyScrollParams.h"

namespace game {

// Lives on the list's object, which the builder creates inactive so that the parameters are in
// place before the list wakes.
class MainLobbyScrollAdapter : public engine::Component, public engine::ScrollListAdapter {
public:
    static constexpr char kItemNamePrefix[] = "LobbyItem:";

    MainLobbyScrollParams Parameters;

    engine::ScrollList* list() const { return list_.Get(); }
    // The number of books of the configuration.
    static int ItemsCount();
    // Every item bound anew, for a changed book list.
    void ResetItemsCount();

    engine::ScrollViewHolder* CreateViewHolder(int itemIndex) override;
    void UpdateViewHolder(engine::ScrollViewHolder& holder) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ScrollList> list_;
};

}  // namespace game
