/*
 * Taps a button linked to a canvas and a page, and checks that the page becomes both the canvas's
 * page and the selected one.
 */
#include "game/coloring/SetActivePageconfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/game/coloring/ColoringScreenFixture.h"

namespace game {

namespace {

class SetActivePageconfigTest : public ColoringScreenFixture {};

TEST_F(SetActivePageconfigTest, ATapOpensItsPageOnTheCanvas) {
    auto other = std::make_shared<ColoringPageConfig>();
    // The region texture holds four bytes for each of its 60 * 30 pixels, 7200 in all, each 255.
    other->Init(std::make_shared<engine::Texture>("other_outline", 60, 30),
                std::make_shared<engine::Texture>("other_region", 60, 30,
                                                  std::vector<uint8_t>(60 * 30 * 4, 255)),
                "1_animals", "animals");
    auto* object = ui->Box<engine::Button>("Page", {1500, 1300, 100, 100});
    auto* controller = object->AddComponent<SetActivePageconfig>();
    controller->canvas = view;
    controller->pageConfig = other;
    input->Frame();

    input->Tap({1550, 1350});
    EXPECT_EQ(view->page(), other);
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage(), other);
    // The paint layer has to take its size from the new page, here 60 wide.
    EXPECT_EQ(view->canvas().layer().width(), 60);
}

}  // namespace

}  // namespace game
