#pragma once
// Fills the palette strip's recycling list: makes swatch views from the item template and
// binds each to a colour or a texture of the instrument shown now.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListAdapter.h"
#include "game/coloring/PaletteViewHolder.h"
#include "game/coloring/PalleteParams.h"

namespace game {

// Lives on the list's object, which the builder creates inactive so that the parameters are in
// place before the list wakes.
class PaletteAdapter : public engine::Component, public engine::ScrollListAdapter {
public:
    PalleteParams Parameters;

    engine::ScrollViewHolder* CreateViewHolder(int itemIndex) override;
    void UpdateViewHolder(engine::ScrollViewHolder& holder) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindColor(PaletteViewHolder& holder) const;
    void BindTexture(PaletteViewHolder& holder) const;

    engine::Ref<engine::ScrollList> list_;
};

}  // namespace game
