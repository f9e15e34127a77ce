/*
 * Drives a paint view on a 200x100 headless screen and checks what it draws, saves and hands on.
 * Tests open a small page of two closed boxes, either by giving it to the view or by selecting it
 * for a view that opens it in its first frame. Paint arrives through pumped input or straight
 * through the canvas, and is read back from the paint layer, the rendered screen or the files
 * written. The selected page, the data folder and the pictures variable belong to the whole
 * process, so the fixture resets them. Results from workers show only after frames are pumped.
 */
#include "engine/paint/PaintCanvasView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorkerPool.h"
#include "engine/paint/Brushes.h"
#include "engine/platform/Paths.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/HeadlessCanvas.h"
#include "tests/support/FramePump.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WorkerHold.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using render_test::Rgba;

// A page of its own two textures, as the books hand them over.
class TestPage : public AdvancedPageConfig {
public:
    std::shared_ptr<Texture> OutlineTexture() const override { return outline; }
    void SetOutlineTexture(std::shared_ptr<Texture> texture) override { outline = texture; }
    std::shared_ptr<Texture> RegionTexture() const override { return regions; }
    void SetRegionTexture(std::shared_ptr<Texture> texture) override { regions = texture; }

    // Public so that a test can swap a texture behind the view's back, as the prepared-page test
    // does with the outline.
    std::shared_ptr<Texture> outline;
    std::shared_ptr<Texture> regions;
};

// A 40x20 page with two closed boxes: box 1 inside x 3..16, box 2 inside x 23..36, rows 3..16.
std::shared_ptr<TestPage> TwoBoxPage(int width = 40, int height = 20) {
    auto page = std::make_shared<TestPage>();
    // The id names the saved picture, so pages made here share one file, 0_animals.png, until a
    // test changes the id.
    page->UniqueId = "0_animals";
    page->outline = std::make_shared<Texture>("outline", width, height);
    for (int y = 2; y <= 17; ++y) {
        for (int x = 2; x <= 37; ++x) {
            const bool wall = y == 2 || y == 17 || x == 2 || x == 17 || x == 22 || x == 37;
            // Rows 2 and 17 are wall for the full width; this condition leaves columns 18 to 21
            // open, which keeps the two boxes apart.
            if (wall && (x <= 17 || x >= 22)) {
                page->outline->SetPixel(x, y, Color::Black());
            }
        }
    }
    // The regions are found from the finished outline, so the walls have to be drawn before this.
    const RegionIndex index = RegionIndex::FromOutline(*page->outline);
    page->regions = std::make_shared<Texture>("regions", width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The region number becomes a grey level: region 2 is stored as 2 / 255. The remainder
            // keeps the level within one byte, so at most 256 regions can be told apart.
            const float id = static_cast<float>(index.At(x, y) % 256) / 255.0f;
            page->regions->SetPixel(x, y, {id, id, id, 1});
        }
    }
    return page;
}

// The colour reads red, green, blue, alpha from the top byte down, so 0x0000FFFF is opaque blue.
LineConfig Line(const char* brush, uint32_t rgba) {
    LineConfig line;
    line.name = brush;
    line.brush = Brushes::Find(brush);
    line.color = Color::FromRgba(rgba);
    return line;
}

// Layer rows count from the top of the page and hold four bytes a pixel, alpha last: the alpha at
// x 12 is byte 12 * 4 + 3 = 51 of its row.
uint8_t AlphaAt(const PaintCanvas& canvas, int x, int y) {
    return canvas.layer().Row(y)[x * 4 + 3];
}

// Allows 3 steps a channel and leaves alpha out; a test that cares about alpha checks it
// separately, as the screenshot test does.
void ExpectColor(const Rgba& actual, const Rgba& expected) {
    EXPECT_NEAR(actual.r, expected.r, 3);
    EXPECT_NEAR(actual.g, expected.g, 3);
    EXPECT_NEAR(actual.b, expected.b, 3);
}

// Reads raw bytes, so that comparing two results compares the files and not their decoded pixels.
// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The 200x100 headless screen with an event system and the view over all of it, so that page
// pixel (x, y) covers screen x 5x..5x+5 and y (from the bottom) 100-5y-5..100-5y.
class PaintCanvasViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.opened) << scene.error;
        // A page left selected by earlier code would otherwise be opened by the view made below in
        // its first frame.
        PaintCanvasView::ClearSelectedPage();
        // The old folder and the old variable are read before they are replaced, since TearDown
        // needs them to put things back.
        oldData_ = Paths::dataFolder();
        std::string error;
        ASSERT_TRUE(Paths::SetDataFolder(folder.path() / "data", error)) << error;
        if (const char* old = std::getenv("XDG_PICTURES_DIR")) {
            oldPictures_ = old;
        }
        setenv("XDG_PICTURES_DIR", (folder.path() / "Pictures").c_str(), 1);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        view = scene.Element("Canvas view", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
        // The callbacks record points in screen coordinates, so tests can check how often, in what
        // order and where strokes were heard.
        view->onStrokeBegan = [this](Vector2 at) { began.push_back(at); };
        view->onStrokeMoved = [this](Vector2 at) { moved.push_back(at); };
        view->onStrokeEnded = [this](Vector2 at) { ended.push_back(at); };
    }
    void TearDown() override {
        PaintCanvasView::ClearSelectedPage();
        // Later tests in this process must not write into the removed folder.
        std::string error;
        if (!oldData_.empty()) {
            EXPECT_TRUE(Paths::SetDataFolder(oldData_, error)) << error;
        }
        // An empty old value stands for a variable that was not set, so the variable is removed
        // and not set to nothing.
        if (oldPictures_.empty()) {
            unsetenv("XDG_PICTURES_DIR");
        } else {
            setenv("XDG_PICTURES_DIR", oldPictures_.c_str(), 1);
        }
    }

    // Page rows count down and screen rows count up: page point (6, 10) becomes screen point (30,
    // 50).
    static Vector2 Screen(float pageX, float pageY) { return {pageX * 5, 100 - pageY * 5}; }
    // The drawn pixel at the centre of a page pixel.
    Rgba Drawn(int pageX, int pageY) const { return scene.At(pageX * 5 + 2, 97 - pageY * 5); }
    // Presses and releases at one page point directly on the canvas, so neither input events nor a
    // frame are needed. With the fill brush this colours the region under the point.
    void Paint(const LineConfig& line, Vector2 pagePoint) {
        view->canvas().SetLine(line);
        view->canvas().PointerDown(pagePoint);
        view->canvas().PointerUp(pagePoint);
    }
    // Prepares the selected page twice, as a repeated LOAD_PAINT does, and waits until the
    // preparation is done: with one worker free, a job posted after it ends after it.
    void PrepareAndWait() {
        const WorkerHold hold(1);
        PaintCanvasView::PrepareSelectedPage();
        PaintCanvasView::PrepareSelectedPage();
        // Shared and not a local variable, so that the job still has a flag to write to if the
        // wait below gives up first.
        auto after = std::make_shared<bool>(false);
        WorkerPool::Run([after] { MainThreadQueue::Post([after] { *after = true; }); });
        ASSERT_TRUE(PumpUntil(scene.app, [after] { return *after; }));
    }
    // Runs the screenshot routine for one frame and expects it to be finished by then, so callers
    // may look at the file at once.
    void Shoot() {
        const RoutineHandle shot = view->StartRoutine(view->TakeScreenShot());
        input.Frame();
        EXPECT_FALSE(scene.app.routines().IsRunning(shot));
    }

    // The input pump below is built from this scene's app, so the scene must be declared before
    // it.
    HeadlessCanvas scene;
    TemporaryFolder folder;
    InputPump input{scene.app};
    PaintCanvasView* view = nullptr;
    std::vector<Vector2> began;
    std::vector<Vector2> moved;
    std::vector<Vector2> ended;

private:
    fs::path oldData_;
    std::string oldPictures_;
};

// The page is twice as wide as high and sits centred in the largest such rectangle. A 100x200 view
// gives 100x50 with (200 - 50) / 2 = 75 below it; a 300x50 view gives 100x50 with (300 - 100) / 2
// = 100 to its left.
TEST_F(PaintCanvasViewTest, FitsThePageWithItsAspectAndMapsPointsBothWays) {
    view->SetPageConfig(TwoBoxPage());
    const struct {
        Rect viewRect;
        Rect expected;
    } cases[] = {{{0, 0, 200, 100}, {0, 0, 200, 100}},
                 {{10, 0, 100, 200}, {10, 75, 100, 50}},
                 {{0, 20, 300, 50}, {100, 20, 100, 50}}};
    for (const auto& c : cases) {
        auto& rect = dynamic_cast<RectTransform&>(view->transform());
        rect.SetSizeDelta(c.viewRect.size());
        rect.SetPosition({c.viewRect.x, c.viewRect.y, 0});
        EXPECT_EQ(view->PageScreenRect(), c.expected);
        const Rect page = c.expected;
        // Page y grows downwards, so the page's origin lies at the top of the rectangle, which on
        // the screen is y plus height.
        const Vector2 topLeft = view->ScreenToPage({page.x, page.y + page.height});
        EXPECT_NEAR(topLeft.x, 0, 1e-4);
        EXPECT_NEAR(topLeft.y, 0, 1e-4);
        const Vector2 bottomRight = view->ScreenToPage({page.x + page.width, page.y});
        EXPECT_NEAR(bottomRight.x, 40, 1e-4);
        EXPECT_NEAR(bottomRight.y, 20, 1e-4);
        // The offsets fall between page pixels: in the first case 7 / 5 = 1.4. Rounding to whole
        // page pixels in either direction would fail here.
        const Vector2 back = view->PageToScreen(view->ScreenToPage({page.x + 7, page.y + 9}));
        EXPECT_NEAR(back.x, page.x + 7, 1e-3);
        EXPECT_NEAR(back.y, page.y + 9, 1e-3);
    }
}

// One pointer drags from box 1 through both inner walls into box 2. The callbacks must report the
// whole path, while the paint has to end at the first wall.
TEST_F(PaintCanvasViewTest, DragFollowsTheFingerFromItsFirstMoveAndStaysInItsRegion) {
    view->SetPageConfig(TwoBoxPage());
    *view->lineConfig = Line("pencil", 0x0000FFFF);
    input.Down(Screen(6, 10), 1);
    // Closer than the event system's drag threshold: the stroke follows all the same.
    input.Move(Screen(6.4f, 10), 1);
    // The move is 0.4 page pixels long, which is 2 pixels on the screen.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], Screen(6.4f, 10));
    for (int x = 7; x <= 30; ++x) {
        input.Move(Screen(static_cast<float>(x), 10), 1);
    }
    input.Up(Screen(30, 10), 1);

    EXPECT_EQ(began, std::vector<Vector2>{Screen(6, 10)});
    // The short first move and the 24 moves from x 7 to x 30 make 25.
    EXPECT_EQ(moved.size(), 25u) << "every move is heard once";
    EXPECT_EQ(ended, std::vector<Vector2>{Screen(30, 10)});
    const PaintCanvas& canvas = view->canvas();
    EXPECT_GT(AlphaAt(canvas, 12, 10), 0);
    // Box 1 ends at its wall on column 17. The range takes in the gap, the wall on column 22 and
    // the inside of box 2.
    for (int x = 18; x <= 36; ++x) {
        EXPECT_EQ(AlphaAt(canvas, x, 10), 0) << "painted outside the start box at x " << x;
    }
    EXPECT_TRUE(view->CanUndo());
    // The drag counts as one step: a single undo clears column 12 and a single redo brings it
    // back.
    view->Undo();
    EXPECT_EQ(AlphaAt(canvas, 12, 10), 0);
    view->Redo();
    EXPECT_GT(AlphaAt(canvas, 12, 10), 0);
}

// While pointer 1 holds the stroke, the down, moves and up of pointer 2 must raise no stroke
// callback; the release of pointer 1 is what ends it.
TEST_F(PaintCanvasViewTest, SecondPointerDoesNotDraw) {
    view->SetPageConfig(TwoBoxPage());
    *view->lineConfig = Line("pencil", 0x0000FFFF);
    input.Down(Screen(6, 10), 1);
    input.Down(Screen(26, 10), 2);
    input.Move(Screen(30, 12), 2);
    input.Move(Screen(33, 14), 2);
    input.Up(Screen(33, 14), 2);
    EXPECT_EQ(began.size(), 1u);
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(ended.empty());
    input.Up(Screen(6, 10), 1);
    EXPECT_EQ(ended.size(), 1u);
    // The second finger passes through (30, 12), so row 12 inside box 2 is where its paint would
    // show.
    for (int x = 23; x <= 36; ++x) {
        EXPECT_EQ(AlphaAt(view->canvas(), x, 12), 0) << "the second finger painted at x " << x;
    }
}

TEST_F(PaintCanvasViewTest, DrawsOutlineOverPaintOnWhiteAndUploadsOnlyWhatChanged) {
    view->SetPageConfig(TwoBoxPage());
    Paint(Line("fill", 0xFF0000FF), {8, 10});
    scene.Render();
    ASSERT_TRUE(scene.readOk);
    // Over the three renders of this test the count goes 1, 0, 1, so it stands for the latest
    // render and is not a running total.
    EXPECT_EQ(scene.renderer.uploads(), 1);
    ExpectColor(Drawn(8, 10), {255, 0, 0, 255});
    ExpectColor(Drawn(30, 10), {255, 255, 255, 255});
    // Columns 2 and 22 are walls, which must stay black beside both the red fill and the white
    // paper.
    ExpectColor(Drawn(2, 10), {0, 0, 0, 255});
    ExpectColor(Drawn(22, 5), {0, 0, 0, 255});
    const std::shared_ptr<Texture> picture = view->picture();

    scene.Render();
    EXPECT_EQ(scene.renderer.uploads(), 0) << "nothing changed";

    // A mark far from the next fill shows whether more than the changed part is made again.
    picture->SetPixel(195, 5, Color::FromRgba(0x0000FFFF));
    Paint(Line("fill", 0x00FF00FF), {30, 10});
    scene.Render();
    EXPECT_EQ(scene.renderer.uploads(), 1);
    EXPECT_EQ(view->picture(), picture) << "the picture is updated in place";
    ExpectColor(Drawn(30, 10), {0, 255, 0, 255});
    ExpectColor(Drawn(8, 10), {255, 0, 0, 255});
    // Picture rows count from the top and screen rows from the bottom, so picture row 5 is screen
    // row 99 - 5 = 94. No paint or outline lies there, so a full rebuild would have turned the
    // mark white.
    ExpectColor(scene.At(195, 94), {0, 0, 255, 255});
}

TEST_F(PaintCanvasViewTest, PageOfTheViewsOwnSizeIsDrawnTexelForPixel) {
    auto& rect = dynamic_cast<RectTransform&>(view->transform());
    // With 40x20 screen pixels for a 40x20 page, an error of a single pixel shows directly at the
    // walls.
    rect.SetSizeDelta({40, 20});
    view->SetPageConfig(TwoBoxPage());
    Paint(Line("fill", 0xFF0000FF), {8, 10});
    scene.Render();
    ASSERT_EQ(view->picture()->width(), 40);
    // Page pixel (x, y) is screen pixel (x, 19 - y).
    ExpectColor(scene.At(8, 9), {255, 0, 0, 255});
    // Column 2 is wall and column 3 is paint. Mixing neighbouring pixels while drawing would leave
    // neither colour pure.
    ExpectColor(scene.At(2, 9), {0, 0, 0, 255});
    ExpectColor(scene.At(3, 9), {255, 0, 0, 255});
    ExpectColor(scene.At(30, 9), {255, 255, 255, 255});

    Paint(Line("fill", 0x00FF00FF), {30, 10});
    scene.Render();
    EXPECT_EQ(scene.renderer.uploads(), 1);
    ExpectColor(scene.At(30, 9), {0, 255, 0, 255});
    // Column 22 borders the new fill, which starts at column 23: remaking the changed part must
    // not lose the outline beside it.
    ExpectColor(scene.At(22, 9), {0, 0, 0, 255});
}

TEST_F(PaintCanvasViewTest, OpensTheSelectedPageOnStartAndLogsAMissingPage) {
    LogCapture logs;
    // Opening no page is reported in the log and leaves the canvas empty.
    view->SetPageConfig(nullptr);
    EXPECT_TRUE(logs.Contains(LogType::ERROR, "PaintCanvasView: there is no page to open"));
    EXPECT_FALSE(view->canvas().hasPage());

    const auto page = TwoBoxPage();
    PaintCanvasView::SelectPage(page);
    auto* next = scene.Element("Next view", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    // The selection is taken up in the view's first frame and not when the component is added, so
    // there is no page yet.
    EXPECT_EQ(next->page(), nullptr);
    input.Frame();
    EXPECT_EQ(next->page(), page);
    EXPECT_TRUE(next->canvas().hasPage());
    EXPECT_EQ(next->canvas().pageId(), "0_animals");
}

TEST_F(PaintCanvasViewTest, OnAWorkerTheSelectedPageShowsAFewFramesLaterWithItsPicture) {
    const auto page = TwoBoxPage();
    view->SetPageConfig(page);
    // The fill is saved first, so that the opening on a worker has a stored picture to bring
    // along.
    Paint(Line("fill", 0xFF0000FF), {8, 10});
    ASSERT_TRUE(view->Save());

    PaintCanvasView::SelectPage(page);
    auto* next = scene.Element("On a worker", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    // Has to be set before the first frame, because that is when the view starts to open the
    // selected page.
    next->useWorkers = true;
    input.Frame();
    ASSERT_TRUE(PumpUntil(scene.app, [&] { return next->canvas().hasPage(); }));
    EXPECT_EQ(next->page(), page);
    EXPECT_EQ(next->canvas().pageId(), "0_animals");
    EXPECT_EQ(AlphaAt(next->canvas(), 8, 10), 255) << "the saved picture comes back";

    // A page set meanwhile wins over an opening still under way.
    auto* raced = scene.Element("Raced", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    raced->useWorkers = true;
    input.Frame();
    const auto other = TwoBoxPage();
    other->UniqueId = "1_animals";
    raced->SetPageConfig(other);
    // Nothing announces the end of an overtaken opening, so the test lets 200 ms pass and then
    // checks that the page set by hand is still there. The two ids differ, so a late result would
    // show.
    PumpFor(scene.app, std::chrono::milliseconds(200));
    EXPECT_EQ(raced->page(), other);
    EXPECT_EQ(raced->canvas().pageId(), "1_animals");
}

TEST_F(PaintCanvasViewTest, APreparedPageShowsInTheFirstFrameOfTheViewThatTakesIt) {
    const auto page = TwoBoxPage();
    view->SetPageConfig(page);
    Paint(Line("fill", 0xFF0000FF), {8, 10});
    ASSERT_TRUE(view->Save());

    PaintCanvasView::SelectPage(page);
    // The preparation, saved picture included, is finished before the next view even exists.
    PrepareAndWait();
    auto* prepared = scene.Element("Prepared", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    prepared->useWorkers = true;
    input.Frame();
    ASSERT_TRUE(prepared->canvas().hasPage()) << "the work was done while the screen was built";
    EXPECT_EQ(prepared->page(), page);
    EXPECT_EQ(AlphaAt(prepared->canvas(), 8, 10), 255) << "the saved picture comes back";

    // A preparation opens one view; one whose pictures changed since is not taken either.
    auto* again = scene.Element("Again", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    again->useWorkers = true;
    PaintCanvasView::PrepareSelectedPage();
    // The new outline has the same pixels but is another object, and that is enough to make the
    // preparation stale. The view then opens the page itself, which takes longer than its first
    // frame.
    page->outline = TwoBoxPage()->outline;
    input.Frame();
    EXPECT_FALSE(again->canvas().hasPage());
    ASSERT_TRUE(PumpUntil(scene.app, [&] { return again->canvas().hasPage(); }));
    EXPECT_EQ(again->canvas().layer().width(), 40);

    // Selecting another page drops the preparation of the one before.
    PrepareAndWait();
    const auto other = TwoBoxPage();
    other->UniqueId = "1_animals";
    PaintCanvasView::SelectPage(other);
    // Coming back to the first page does not bring its preparation back, so the late view has to
    // do the work itself and needs more frames.
    PaintCanvasView::SelectPage(page);
    auto* late = scene.Element("Late", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    late->useWorkers = true;
    input.Frame();
    EXPECT_FALSE(late->canvas().hasPage());
    ASSERT_TRUE(PumpUntil(scene.app, [&] { return late->canvas().hasPage(); }));
}

// A screen waits for its page: it is told once the page is open, not before, and at once when
// there is nothing to open or the page is open already.
TEST_F(PaintCanvasViewTest, APreparationTellsWhenThePageIsReady) {
    int told = 0;
    PaintCanvasView::ClearSelectedPage();
    // With no page selected the callback runs inside the call, before it returns.
    PaintCanvasView::PrepareSelectedPage([&told] { ++told; });
    EXPECT_EQ(told, 1) << "nothing to open";

    PaintCanvasView::SelectPage(TwoBoxPage());
    {
        const WorkerHold hold(1);
        PaintCanvasView::PrepareSelectedPage([&told] { ++told; });
        // Asked again while it is under way: told once it is done, with the first.
        PaintCanvasView::PrepareSelectedPage([&told] { ++told; });
        EXPECT_EQ(told, 1) << "told before the page was open";
        // Both waiting callbacks must run, which takes the count from 1 to 3.
        ASSERT_TRUE(PumpUntil(scene.app, [&told] { return told == 3; }));
    }
    // The finished preparation is still held, so this callback runs inside the call too. Asking
    // does not use the preparation up: the view below still gets its page in the first frame.
    PaintCanvasView::PrepareSelectedPage([&told] { ++told; });
    EXPECT_EQ(told, 4) << "the page is open already";
    auto* waiting = scene.Element("Waiting", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    waiting->useWorkers = true;
    input.Frame();
    EXPECT_TRUE(waiting->canvas().hasPage());
}

TEST_F(PaintCanvasViewTest, OnAWorkerASaveReportsOnceWrittenAndAFolderItCannotMakeByName) {
    LogCapture logs;
    view->useWorkers = true;
    const auto page = TwoBoxPage();
    view->SetPageConfig(page);
    Paint(Line("fill", 0xFF0000FF), {8, 10});
    std::vector<bool> outcomes;
    // With workers on, the call returns before the outcome is known; the callback comes while
    // frames are pumped.
    view->SaveThen([&outcomes](bool saved) { outcomes.push_back(saved); });
    EXPECT_TRUE(outcomes.empty()) << "reported before the worker wrote";
    ASSERT_TRUE(PumpUntil(scene.app, [&outcomes] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(fs::exists(page->IconSavePath()));
    EXPECT_FALSE(view->canvas().HasUnsavedChanges());

    // No folder can be made below a plain file, whatever rights the test runs with, so the next
    // save has to fail.
    std::ofstream(folder.path() / "blocker") << "a file, not a folder";
    view->saveFolder = folder.path() / "blocker" / "paintings";
    view->SetPageConfig(page);
    Paint(Line("fill", 0x00FF00FF), {8, 10});
    view->SaveThen([&outcomes](bool saved) { outcomes.push_back(saved); });
    ASSERT_TRUE(PumpUntil(scene.app, [&outcomes] { return outcomes.size() == 2; }));
    EXPECT_FALSE(outcomes[1]);
    // The log must name the folder, and exactly once, although a save writes both a picture and an
    // icon.
    EXPECT_EQ(logs.CountContaining(LogType::ERROR,
                                   "cannot make the folder " + view->saveFolder.string() + ": "),
              1u);
    // After a failed save the paint must still count as unsaved, or nothing would show that it has
    // yet to be written.
    EXPECT_TRUE(view->canvas().HasUnsavedChanges());
}

TEST_F(PaintCanvasViewTest, SaveWritesThePictureAndTheIconAtIconSavePath) {
    LogCapture logs;
    std::vector<bool> saves;
    view->onSaved = [&saves](bool saved) { saves.push_back(saved); };
    // A save without a page returns false and also tells onSaved, which is why the list checked
    // below starts with false.
    EXPECT_FALSE(view->Save());
    EXPECT_TRUE(logs.Contains(LogType::ERROR, "PaintCanvasView: there is no page to save"));

    const auto page = TwoBoxPage();
    view->SetPageConfig(page);
    Paint(Line("fill", 0xFF0000FF), {8, 10});
    EXPECT_TRUE(view->Save());
    EXPECT_EQ(saves, (std::vector<bool>{false, true}));
    EXPECT_TRUE(fs::exists(page->IconSavePath()));
    EXPECT_TRUE(fs::exists(folder.path() / "data" / "paintings" / "0_animals.png"));

    // The second view has no paint of its own, so what it shows must come from the file. Without
    // workers the page is open as soon as SetPageConfig returns.
    auto reopened = scene.Element("Reopened", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    reopened->SetPageConfig(page);
    EXPECT_EQ(AlphaAt(reopened->canvas(), 8, 10), 255) << "the picture comes back";
}

TEST_F(PaintCanvasViewTest, LeavingTheGameKeepsUnsavedPaintAndWritesNothingElse) {
    const auto page = TwoBoxPage();
    view->SetPageConfig(page);
    const fs::path picture = folder.path() / "data" / "paintings" / "0_animals.png";
    // Pausing is what leaving the game looks like to the view. The resume after it lets the later
    // pause count as a new one.
    scene.app.SetPaused(true);
    scene.app.SetPaused(false);
    EXPECT_FALSE(fs::exists(picture)) << "nothing painted, nothing written";

    Paint(Line("fill", 0xFF0000FF), {8, 10});
    EXPECT_TRUE(view->canvas().HasUnsavedChanges());
    scene.app.SetPaused(true);
    scene.app.SetPaused(false);
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_TRUE(fs::exists(page->IconSavePath()));
    EXPECT_FALSE(view->canvas().HasUnsavedChanges());

    view->Undo();
    EXPECT_TRUE(view->canvas().HasUnsavedChanges()) << "undoing a saved step is a change";
    // No pause this time: the run itself has to write the undone state by the time it returns.
    scene.app.Run(1, false);
    EXPECT_FALSE(view->canvas().HasUnsavedChanges());
    auto reopened = scene.Element("Reopened", {0, 0, 200, 100})->AddComponent<PaintCanvasView>();
    reopened->SetPageConfig(page);
    // The file written at the pause held the red fill, so alpha 0 shows that the later save
    // replaced it.
    EXPECT_EQ(AlphaAt(reopened->canvas(), 8, 10), 0) << "the undone fill stays undone";
}

TEST_F(PaintCanvasViewTest, ScreenshotsGoNumberedIntoTheAlbumOnWhite) {
    view->SetPageConfig(TwoBoxPage());
    Paint(Line("fill", 0xFF0000FF), {8, 10});
    Shoot();
    const fs::path album = folder.path() / "Pictures" / "ColoringPage";
    ASSERT_EQ(view->lastScreenshot(), album / "Screenshoot.png");
    std::string error;
    const auto image = ImageDecoder::DecodeFile(view->lastScreenshot().string(), error, 4);
    ASSERT_TRUE(image) << error;
    // The shot has the page's size and not the 200x100 of the view.
    ASSERT_EQ(image->width, 40);
    ASSERT_EQ(image->height, 20);
    // Image rows start at the top like page rows, so page coordinates can be used as they are:
    // pixel (8, 10) starts at byte (10 * 40 + 8) * 4 = 1632.
    const auto pixel = [&image](int x, int y) {
        const uint8_t* p = image->pixels.data() + (static_cast<size_t>(y) * 40 + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    ExpectColor(pixel(8, 10), {255, 0, 0, 255});
    ExpectColor(pixel(30, 10), {255, 255, 255, 255});
    ExpectColor(pixel(2, 10), {0, 0, 0, 255});
    EXPECT_EQ(pixel(30, 10).a, 255) << "opaque, on white";
    // Read before the second shot, so that the comparison afterwards shows whether the first file
    // was touched.
    const std::vector<uint8_t> first = ReadAll(album / "Screenshoot.png");

    Paint(Line("fill", 0x00FF00FF), {30, 10});
    Shoot();
    // The plain name is taken by now, so the new file gets a number in brackets.
    EXPECT_EQ(view->lastScreenshot(), album / "Screenshoot (1).png");
    EXPECT_EQ(ReadAll(album / "Screenshoot.png"), first) << "the first picture is kept";

    LogCapture logs;
    std::ofstream(folder.path() / "file") << "not a folder";
    // The variable now names a plain file, so no album can be made there. TearDown puts the old
    // value back.
    setenv("XDG_PICTURES_DIR", (folder.path() / "file").c_str(), 1);
    Shoot();
    // A failed shot clears the path, so the path of the earlier shot cannot be mistaken for its
    // result.
    EXPECT_TRUE(view->lastScreenshot().empty());
    EXPECT_EQ(logs.CountContaining(LogType::ERROR, "PaintCanvasView: the screenshot was not saved"),
              1u);
}

TEST_F(PaintCanvasViewTest, ScreenshotsShowTheGlitterOverTheSparklesOnly) {
    view->SetPageConfig(TwoBoxPage());
    view->glitterDownSample = 0;
    // Box 2 gets plain paint, to compare with the sparkles in box 1.
    Paint(Line("fill", 0x00FF00FF), {30, 10});
    LineConfig sparkles = Line("sparkles", 0xFFFFFFFF);
    // The texture has to be opaque, because the count below skips paint whose alpha is under 255.
    sparkles.texture =
        std::make_shared<Texture>("sparkle", 1, 1, std::vector<uint8_t>{255, 215, 0, 255});
    view->canvas().SetLine(sparkles);
    // The path goes back and forth inside box 1 and covers much of it, which gives the glitter
    // room to appear.
    view->canvas().PointerDown({4, 6});
    view->canvas().PointerMove({15, 9});
    view->canvas().PointerMove({4, 13});
    view->canvas().PointerUp({15, 15});
    Shoot();
    std::string error;
    const auto image = ImageDecoder::DecodeFile(view->lastScreenshot().string(), error, 4);
    ASSERT_TRUE(image) << error;
    // Where paint covers the paper wholly, the picture without glitter is the paint itself.
    const auto changed = [&](int left, int right) {
        int count = 0;
        for (int y = 3; y <= 16; ++y) {
            for (int x = left; x <= right; ++x) {
                const uint8_t* paint = view->canvas().layer().Row(y) + x * 4;
                const uint8_t* shot = image->pixels.data() + (static_cast<size_t>(y) * 40 + x) * 4;
                // Adds 1 for a fully opaque paint pixel whose red, green or blue differs in the
                // shot. Thinner paint mixes with the white paper and would differ even without
                // glitter.
                count += paint[3] == 255 && std::memcmp(paint, shot, 3) != 0;
            }
        }
        return count;
    };
    // Both ranges are the insides of the boxes. Walls are left out, since their black would count
    // as a change.
    EXPECT_GT(changed(3, 16), 0) << "stars over the sparkles";
    EXPECT_EQ(changed(23, 36), 0) << "none over the plain fill";
}

}  // namespace
}  // namespace engine
