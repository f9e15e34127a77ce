#pragma once
// Fills the catalog's recycling list: one book item per book, each bound to the book's pages,
// and plays the little picture elements of the bound item one after another.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListAdapter.h"
#include "game/catalog/CatalogParams.h"
#include "game/catalog/CatalogViewHolder.h"
#include "game/catalog/IconController.h"
#include "game/content/ColoringPageConfig.h"

namespace game {

// Lives on the list's object, which the builder creates inactive so that the parameters are in
// place before the list wakes.
class CatalogAdapter : public engine::Component, public engine::ScrollListAdapter {
public:
    CatalogParams Parameters;
    // Book key -> its pages, filled before the first binding.
    std::map<std::string, std::vector<std::shared_ptr<ColoringPageConfig>>> books;
    engine::RoutineHandle animationStarter;

    engine::ScrollViewHolder* CreateViewHolder(int itemIndex) override;
    void UpdateViewHolder(engine::ScrollViewHolder& holder) override;
    void UpdateViewsHolder(CatalogViewHolder& holder);

    static engine::Routine DelayedAnimationStarter(engine::Ref<CatalogAdapter> self,
                                                   std::deque<engine::Ref<IconController>> queue,
                                                   float startDelay, float repeatDelay);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ScrollList> list_;
};

}  // namespace game
