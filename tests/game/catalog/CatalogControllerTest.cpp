/*
 * Drives the built catalog through simulated touches and messages: a swipe between books, a
 * thumbnail that changes on disk, a single-book catalog and the tutorial's catalog stage. Each
 * test calls Start first, then opens a book by OpenCatalog or by its own LOAD_CATALOG broadcast,
 * and runs frames before reading results from the active view holder, the cells and the static
 * stores. The two tests that broadcast for themselves do so because their state differs from what
 * the fixture's wait expects.
 */
#include "game/catalog/CatalogController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/JpegEncoder.h"
#include "engine/paint/PaintCanvasView.h"
#include "game/content/ConfigStorage.h"
#include "game/events/CanvasEvents.h"
#include "game/events/CatalogTutorialEvents.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/TutorialContext.h"
#include "tests/game/catalog/CatalogSceneFixture.h"

namespace game {

namespace {

using CatalogControllerTest = CatalogSceneFixture;

TEST_F(CatalogControllerTest, ASwipeMovesToTheNextBookAndOpensNothing) {
    Start();
    OpenCatalog("animals");
    engine::GameObject* list = engine::GameObject::Find("CatalogList");
    const engine::Rect r = static_cast<engine::RectTransform&>(list->transform()).WorldRect();
    // The drag runs leftwards at mid-height from 80% to 20% of the list's width; a list 2000 wide
    // starting at 0 gives 1600 to 400.
    const engine::Vector2 from{r.x + r.width * 0.8f, r.y + r.height / 2};
    const engine::Vector2 to{r.x + r.width * 0.2f, r.y + r.height / 2};
    input.Drag(from, to, 10);
    // At the fixture's 1/60 second per frame this is two seconds, in which the scroll settles on
    // the next book.
    Frames(120);
    EXPECT_EQ(Active()->BookKey, "dinosaurs");
    EXPECT_EQ(BookStorage::Instance->CurrIndexBook, 1);
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage(), nullptr) << "a drag is no tap";
    EXPECT_TRUE(log.Contains(engine::LogType::LOG, "UserAction: CHANGE_CATALOG"));
}

TEST_F(CatalogControllerTest, ASavedThumbnailReplacesTheOutlineWhenTheCanvasSaysItChanged) {
    Start();
    OpenCatalog("animals");
    IconController* cell = Cell("3_animals");
    ASSERT_NE(cell, nullptr);
    // Nothing is saved for this page yet, so the coloured picture must start hidden, or the check
    // after the message would prove nothing.
    ASSERT_FALSE(cell->coloringImg->gameObject()->activeSelf());
    const std::filesystem::path path = cell->page->IconSavePath();
    // The folder may not exist before the first save, and the file cannot be written without it.
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(engine::JpegEncoder::Write(path.string(), 432, 432,
                                           std::vector<uint8_t>(432 * 432 * 4, 200), 90, error))
        << error;
    // The file is complete before the message goes out, since the cell takes its new picture from
    // disk in answer to it.
    Messenger<std::shared_ptr<ColoringPageConfig>>::Broadcast(CANVAS_EVENTS::ICON_CHANGED,
                                                              cell->page);
    input.Frame();
    EXPECT_TRUE(cell->coloringImg->gameObject()->activeSelf());
    ASSERT_NE(cell->coloringImg->sprite(), nullptr);
    // The width matches the file written above, so the sprite comes from that file.
    EXPECT_EQ(cell->coloringImg->sprite()->texture()->width(), 432);
    EXPECT_FALSE(cell->outlineIconImg->gameObject()->activeSelf());
}

TEST_F(CatalogControllerTest, WithOneBookTheArrowsStayHiddenAndTheListCannotBeDragged) {
    Start();
    // Replaced after the books are built but before the catalog opens, so the catalog finds a
    // single name.
    ConfigStorage::Instance->bookNames = {"music"};
    Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, std::string("music"));
    ASSERT_TRUE(PumpUntil(
        app, [this] { return Controller() && CatalogAnimationController::IsShowAnimationDone; }));
    Frames(60);
    EXPECT_EQ(Active()->BookKey, "music");
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    // The arrows are expected to be inactive, so they are looked up as children of the canvas.
    for (const char* arrow : {"CatalogArrowLeft", "CatalogArrowRight"}) {
        engine::GameObject* button = canvas->FindChild(arrow);
        ASSERT_NE(button, nullptr) << arrow;
        EXPECT_FALSE(button->activeSelf()) << arrow;
    }
    EXPECT_FALSE(Controller()->catalogAdapter->Parameters.list->dragEnabled());
}

// During the tutorial's catalog stage a page tap goes to the tutorial, the arrows do nothing
// and the show leaves the catalog frozen.
TEST_F(CatalogControllerTest, TheTutorialTakesThePageTapAndKeepsTheCatalogStill) {
    Start();
    ASSERT_NE(PrefsStorage::Instance, nullptr);
    PrefsStorage::Instance->SetTutorial(true);
    // The stage can only be stepped here, so it is raised one at a time until it reaches
    // kCatalogStage; a stage already there is left as it is.
    while (PrefsStorage::Instance->GetTutorialStageID() < TutorialContext::kCatalogStage) {
        PrefsStorage::Instance->IncrementTutorialStage("");
    }
    std::vector<std::string> tapped;
    // The listener writes to a local vector, so it may run only while this test body does;
    // TearDown resets the messenger afterwards.
    Messenger<engine::Ref<IconController>>::AddListener(
        CATALOG_TUTORIAL_EVENTS::STEP_SUCCEED, [&tapped](const engine::Ref<IconController>& c) {
            tapped.push_back(c ? c->GetPageId() : "gone");
        });
    Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, std::string("animals"));
    // WaitForCatalog would time out here, because it also waits for canClickArrowButtons, which
    // the tutorial keeps false.
    ASSERT_TRUE(PumpUntil(app, [this] {
        return Controller() && CatalogAnimationController::IsShowAnimationDone && AllIconsIn();
    }));
    Frames(30);
    EXPECT_FALSE(Controller()->canClickArrowButtons);
    EXPECT_FALSE(Controller()->catalogAdapter->Parameters.list->dragEnabled());
    // Both locks are lifted by hand, so the arrow tap below is stopped by the tutorial itself and
    // not by the frozen state.
    Controller()->canClickArrowButtons = true;
    Controller()->catalogAdapter->Parameters.UnFreezeScroll();
    input.Tap(CentreOf("CatalogArrowRight"));
    input.Frame();
    EXPECT_EQ(Active()->BookKey, "animals");

    input.Tap(CentreOf(Cell("5_animals")->gameObject()));
    EXPECT_EQ(tapped, (std::vector<std::string>{"5_animals"}));
    // The tap was handed to the tutorial, so no page may be selected for painting.
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage(), nullptr);
}

}  // namespace

}  // namespace game
