#include "game/app/CatalogItemBuilder.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/catalog/CatalogCellAnimation.h"
#include "game/catalog/IconController.h"
#include "game/screen/ResolutionsController.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr float kCellMargin = 0.86f;
constexpr float kFramePadding = 0.8f;
// The saved coloring is stretched sideways by the screen class's factor; this keeps it inside
// the frame's opening.
constexpr float kColoringShare = 0.76f;

engine::Image* PlainImage(GameObject* object) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// The saved coloring is a square thumbnail of the screen's canvas, stretched back to the
// screen's shape, so the cell takes that shape too.
Vector2 CellSize(Vector2 itemSize) {
    const float stretch =
        IconController::PlacementFor(ResolutionsController::CurrentResolution()).scale.x;
    const float slotWidth = itemSize.x / CatalogItemBuilder::kColumns * kCellMargin;
    const float slotHeight = itemSize.y / CatalogItemBuilder::kRows * kCellMargin;
    const float height = std::min(slotHeight, slotWidth / stretch);
    return {std::min(slotWidth, height * stretch * 1.08f), height};
}

void BuildCell(GameObject* grid, int index, Vector2 cellSize) {
    const int column = index % CatalogItemBuilder::kColumns;
    const int row = index / CatalogItemBuilder::kColumns;
    const Vector2 anchor{(column + 0.5f) / CatalogItemBuilder::kColumns,
                         1 - (row + 0.5f) / CatalogItemBuilder::kRows};
    GameObject* cell = UiLayout::Element("PageCell", grid, anchor, anchor, {0, 0}, cellSize);
    GameObject* content = UiLayout::Stretched(CatalogCellAnimation::kContentName, cell);
    GameObject* frame = UiLayout::Stretched("Frame", content);
    auto* frameImage = frame->AddComponent<engine::Image>();
    frameImage->SetDrawWithoutSprite(true);

    const float side = cellSize.y * kFramePadding;
    GameObject* outline =
        UiLayout::Element("Outline", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {side, side});
    auto* outlineImage = PlainImage(outline);
    outlineImage->SetPreserveAspect(true);
    const float coloringSide = cellSize.y * kColoringShare;
    GameObject* coloring = UiLayout::Element("Coloring", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                             {coloringSide, coloringSide});
    auto* coloringImage = PlainImage(coloring);
    coloring->SetActive(false);

    auto* animator = cell->AddComponent<engine::Animator>();
    animator->SetController(CatalogCellAnimation::Controller());
    auto* controller = cell->AddComponent<IconController>();
    controller->frame = frameImage;
    controller->outlineIconImg = outlineImage;
    controller->coloringImg = coloringImage;
    controller->animator = animator;
}

}  // namespace

GameObject* CatalogItemBuilder::Build(GameObject& parent, Vector2 itemSize) {
    GameObject* item =
        UiLayout::Element("CatalogItem", &parent, {0, 0}, {0, 1}, {0, 0}, {itemSize.x, 0});
    GameObject* grid = UiLayout::Stretched("Pages", item);
    const Vector2 cellSize = CellSize(itemSize);
    for (int i = 0; i < kCells; ++i) {
        BuildCell(grid, i, cellSize);
    }
    return item;
}

}  // namespace game
