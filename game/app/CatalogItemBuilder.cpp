/*
 * Lays out one item of the carousel as a grid of picture cells sized for the screen. The caller
 * picks a Grid with GridFor and passes it to Build with the same item size; Build takes one size
 * from CellSize and uses it for each of the kCells cells. GridFor compares grids through CellSize
 * too, so the choice and the final layout follow the same rule.
 */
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

void BuildCell(GameObject* grid, int index, CatalogItemBuilder::Grid shape, Vector2 cellSize) {
    const int column = index % shape.columns;
    const int row = index / shape.columns;
    // A last row that is not full is centred under the others.
    const int inRow = std::min(shape.columns, CatalogItemBuilder::kCells - row * shape.columns);
    // With 2 columns and 8 rows, cell 14 is alone in row 7: inRow is 1, shift is 0.5 and the
    // anchor is {0.5, 0.0625}, the middle of the last row.
    const float shift = static_cast<float>(shape.columns - inRow) / 2;
    const Vector2 anchor{(column + shift + 0.5f) / shape.columns, 1 - (row + 0.5f) / shape.rows};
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
    // A new cell starts with the frame and the outline; the coloring stays hidden until it is
    // switched on.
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

CatalogItemBuilder::Grid CatalogItemBuilder::GridFor(Vector2 itemSize, bool portrait) {
    if (!portrait) {
        return {};
    }
    // Both shapes have room for kCells: 3 by 5 exactly, 2 by 8 with one slot to spare. A tie goes
    // to three columns.
    constexpr Grid kThree{3, 5};
    constexpr Grid kTwo{2, 8};
    return CellSize(itemSize, kTwo).y > CellSize(itemSize, kThree).y ? kTwo : kThree;
}

// The saved coloring is a square thumbnail of the screen's canvas, stretched back to the
// screen's shape, so the cell takes that shape too.
Vector2 CatalogItemBuilder::CellSize(Vector2 itemSize, Grid grid) {
    const float stretch =
        IconController::PlacementFor(ResolutionsController::CurrentResolution()).scale.x;
    const float slotWidth = itemSize.x / static_cast<float>(grid.columns) * kCellMargin;
    const float slotHeight = itemSize.y / static_cast<float>(grid.rows) * kCellMargin;
    // The tighter limit sets the height. A 1500 by 600 item in the 5 by 3 grid with a stretch of
    // 1.25 has slots of 258 by 172; 258 / 1.25 is 206.4, so the height is 172 and the width 172 *
    // 1.25 * 1.08 = 232.2, still under 258.
    const float height = std::min(slotHeight, slotWidth / stretch);
    return {std::min(slotWidth, height * stretch * 1.08f), height};
}

GameObject* CatalogItemBuilder::Build(GameObject& parent, Vector2 itemSize, Grid grid) {
    // The anchors span the parent's height, so the 0 in y adds nothing to it. itemSize.y counts
    // for the cells alone and should match that height.
    GameObject* item =
        UiLayout::Element("CatalogItem", &parent, {0, 0}, {0, 1}, {0, 0}, {itemSize.x, 0});
    GameObject* pages = UiLayout::Stretched("Pages", item);
    const Vector2 cellSize = CellSize(itemSize, grid);
    for (int i = 0; i < kCells; ++i) {
        BuildCell(pages, i, grid, cellSize);
    }
    return item;
}

}  // namespace game
