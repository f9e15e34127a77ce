/*
 * Connects the palette parameters to the recycling scroll list. Awake hands the list its
 * parameters and this adapter, and Start then sets the item count. The list asks CreateViewHolder
 * for new swatches and UpdateViewHolder to bind one to an item index, where the current instrument
 * decides between a colour and a texture. Since a swatch may have shown the other kind before,
 * each binding sets every property the other one changes.
 */
#include "game/coloring/PaletteAdapter.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Null in gives null out, so lookups can be nested without a test at each level.
engine::GameObject* ChildAt(engine::GameObject* parent, size_t index) {
    if (!parent || parent->children().size() <= index) {
        return nullptr;
    }
    return parent->children()[index].get();
}

engine::Image* ImageOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void PaletteAdapter::Awake() {
    list_ = GetComponent<engine::ScrollList>();
    engine::ScrollList* scrollList = list_.Get();
    if (!scrollList) {
        engine::Log::Error("PaletteAdapter needs a ScrollList on " + gameObject()->name());
        return;
    }
    // Parameters must be complete by now: the list receives them here, before Start asks it to lay
    // out items.
    Parameters.list = scrollList;
    scrollList->SetParams(Parameters);
    scrollList->SetAdapter(this);
}

void PaletteAdapter::Start() {
    if (engine::ScrollList* scrollList = list_.Get()) {
        scrollList->ResetItems(Parameters.CountElements());
        engine::Log::Info("palette adpter reset items starts...");
    }
}

void PaletteAdapter::OnDestroy() {
    if (engine::ScrollList* scrollList = list_.Get()) {
        // Withdraws the pointer given in Awake, so the list is not left calling a destroyed
        // adapter.
        scrollList->SetAdapter(nullptr);
    }
}

engine::ScrollViewHolder* PaletteAdapter::CreateViewHolder(int itemIndex) {
    engine::ScrollList* scrollList = list_.Get();
    if (!Parameters.itemTemplate || !scrollList || !scrollList->content()) {
        engine::Log::Error("The palette has no item template to show item " +
                           std::to_string(itemIndex));
        return nullptr;
    }
    engine::GameObject* root = Parameters.itemTemplate(*scrollList->content()->gameObject());
    if (!root) {
        return nullptr;
    }
    auto holder = std::make_unique<PaletteViewHolder>();
    holder->root = root;
    // Parts are found by position, not by name: the swatch image is the first child of the first
    // child, the sparkle marker the fourth child. An item template has to keep that order.
    holder->img = ImageOf(ChildAt(ChildAt(root, 0), 0));
    holder->magicImg = ImageOf(ChildAt(root, 3));
    holder->soundUI = root->GetComponent<SoundUI>();
    // The holder is still returned; both bindings test the image before using it.
    if (!holder->img) {
        engine::Log::Error("The palette item " + root->name() +
                           " has no swatch image under its first child");
    }
    // Ownership leaves with the raw pointer; the caller has to free the holder.
    return holder.release();
}

void PaletteAdapter::UpdateViewHolder(engine::ScrollViewHolder& holder) {
    auto& view = static_cast<PaletteViewHolder&>(holder);
    // A recycled view takes the name of the item it shows now, for scripts to tap by.
    if (view.root) {
        view.root->SetName("Swatch:" + std::to_string(view.itemIndex));
    }
    // Guards the unchecked vector indexing in both bindings. A view outside the range has its new
    // name by now but keeps its old look.
    if (Parameters.CountElements() <= view.itemIndex || view.itemIndex < 0) {
        return;
    }
    if (InstrumentTypeExtension::IsTextureInstrument(Parameters.CurrentType())) {
        BindTexture(view);
    } else {
        BindColor(view);
    }
}

void PaletteAdapter::BindColor(PaletteViewHolder& holder) const {
    holder.color =
        Parameters.currInstrument->colors[static_cast<size_t>(holder.itemIndex)].GetColor();
    holder.tileTexture = nullptr;
    if (engine::Image* image = holder.img.Get()) {
        // Puts the disc back after a texture was shown here; with no shape set, the image draws a
        // plain coloured area instead.
        image->SetSprite(Parameters.swatchShape);
        image->SetDrawWithoutSprite(true);
        image->SetColor(holder.color);
    }
    if (engine::Image* marker = holder.magicImg.Get()) {
        marker->gameObject()->SetActive(false);
    }
}

void PaletteAdapter::BindTexture(PaletteViewHolder& holder) const {
    const INSTRUMENT_TYPE type = Parameters.CurrentType();
    const PaintingTextureModel& item =
        Parameters.currInstrument->paintingTextures[static_cast<size_t>(holder.itemIndex)];
    holder.tileTexture = type == INSTRUMENT_TYPE::SPARKLES ? item.GetSparklesPaintingTexture()
                                                           : item.GetTileBrushPaintingTexture();
    holder.color = engine::Color::White();
    if (engine::Image* image = holder.img.Get()) {
        const std::shared_ptr<engine::Sprite>& shown = image->sprite();
        // A new sprite is made only when the texture differs from the one shown, so rebinding the
        // same item creates nothing. A missing texture clears the sprite, which would otherwise be
        // that of the item shown before.
        if (!holder.tileTexture) {
            image->SetSprite(nullptr);
        } else if (!shown || shown->texture() != holder.tileTexture) {
            image->SetSprite(engine::Sprite::Create(holder.tileTexture));
        }
        image->SetDrawWithoutSprite(false);
        // White leaves the texture untinted; a colour left from BindColor would stain it.
        image->SetColor(engine::Color::White());
    }
    if (engine::Image* marker = holder.magicImg.Get()) {
        marker->gameObject()->SetActive(type == INSTRUMENT_TYPE::SPARKLES);
    }
}

}  // namespace game
