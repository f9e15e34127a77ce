/*
 * Drives the catalog scene as a player would, through taps, frames and broadcasts, and checks what
 * the cells, the arrows, the title and the lobby loading do in answer. Most checks read shared
 * state: the active book, BookStorage's current index, the page selected on PaintCanvasView and
 * the captured log. Start must run before the catalog is opened, and anything a test wants to
 * influence or hear while it opens has to be in place before that. The layout test repeats the
 * opening on several screen sizes and compares the rectangles of the parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/paint/PaintCanvasView.h"
#include "game/catalog/CatalogInsideAnimationStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/events/HelperEvents.h"
#include "game/events/TitleEvent.h"
#include "game/lobby/TitleData.h"
#include "tests/game/catalog/CatalogSceneFixture.h"

namespace game {

namespace {

using CatalogSceneTest = CatalogSceneFixture;

// Opening on the last book makes the first right tap cross the end of the list. With books
// numbered 0 to n-1 the steps visit 0, 1, 0, n-1 and n-2, so both directions are seen crossing an
// end and moving inside the list.
TEST_F(CatalogSceneTest, OpensOnTheChosenBookAndTheArrowsWrapAroundTheBooks) {
    Start();
    const std::vector<std::string> books = ConfigStorage::Instance->GetBookNames();
    // With only two books the left and right neighbours of a book are the same one, and a swapped
    // arrow would go unnoticed.
    ASSERT_GE(books.size(), 3u);
    std::vector<std::string> titles;
    // Both listeners are added before the catalog opens: the title sent while opening must be
    // caught, and the change counter must show that opening adds nothing.
    Messenger<TitleData>::AddListener(
        TITLE_EVENT::CHANGE_TEXT, [&titles](const TitleData& t) { titles.push_back(t.titleName); });
    int changes = 0;
    Messenger<>::AddListener(HELPER_EVENTS::USER_CHANGE_CATALOG, [&changes] { ++changes; });

    OpenCatalog(books.back());
    ASSERT_EQ(Active()->BookKey, books.back());
    EXPECT_EQ(BookStorage::Instance->CurrIndexBook, static_cast<int>(books.size()) - 1);
    EXPECT_EQ(titles, (std::vector<std::string>{books.back()}));
    EXPECT_EQ(changes, 0) << "opening is no change of book";
    const auto pages = BookStorage::Instance->GetPageConfigs(books.back());
    ASSERT_EQ(pages.size(), 15u);
    for (const auto& page : pages) {
        IconController* cell = Cell(page->UniqueId);
        ASSERT_NE(cell, nullptr) << page->UniqueId;
        EXPECT_TRUE(cell->gameObject()->activeInHierarchy());
        EXPECT_TRUE(cell->gameObject()->children()[0]->activeSelf()) << "grown in";
    }

    struct Step {
        const char* arrow;
        std::string book;
    };
    const std::vector<Step> steps{{"CatalogArrowRight", books.front()},
                                  {"CatalogArrowRight", books[1]},
                                  {"CatalogArrowLeft", books.front()},
                                  {"CatalogArrowLeft", books.back()},
                                  {"CatalogArrowLeft", books[books.size() - 2]}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.arrow) + " to " + step.book);
        input.Tap(CentreOf(step.arrow));
        input.Frame();
        // A wrong book ends the test here, since each later step starts from the book this one
        // reached.
        ASSERT_EQ(Active()->BookKey, step.book);
        EXPECT_EQ(titles.back(), step.book);
        EXPECT_EQ(books[static_cast<size_t>(BookStorage::Instance->CurrIndexBook)], step.book);
        EXPECT_TRUE(Active()->iconControllers[0]->gameObject()->children()[0]->activeSelf())
            << "another book shows its cells at once";
    }
    // Five taps give five changes. The opening is not among them, which is why the counter needs
    // no reset before the loop.
    EXPECT_EQ(changes, static_cast<int>(steps.size()));
    EXPECT_TRUE(log.Contains(engine::LogType::LOG, "UserAction: CHANGE_CATALOG"));
}

// The back button pressed while the cells still grow in only freezes the catalog; pressed
// again it plays the hide, during which nothing else answers, and the lobby loads.
TEST_F(CatalogSceneTest, BackFreezesDuringTheShowAndLeavesAfterTheHideIgnoringOtherTaps) {
    Start();
    // The load is broadcast directly and the pumping stops as soon as a controller and a book
    // exist, because the test has to tap while the cells are still growing in.
    Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, std::string("dinosaurs"));
    ASSERT_TRUE(PumpUntil(app, [this] { return Controller() && Active(); }));
    ASSERT_FALSE(CatalogAnimationController::IsShowAnimationDone);
    input.Tap(CentreOf("CatalogBack"));
    EXPECT_TRUE(Controller()->returnButtonClicked);
    // Two seconds at 60 frames a second, long enough for the show to end. The scene is checked
    // afterwards, so a leave that was merely delayed would be noticed too.
    Frames(120);
    ASSERT_TRUE(CatalogAnimationController::IsShowAnimationDone);
    ASSERT_TRUE(InScene(CatalogSceneBuilder::kBuildIndex)) << "the first press does not leave";
    EXPECT_FALSE(Controller()->canClickArrowButtons);
    input.Tap(CentreOf("CatalogArrowRight"));
    input.Frame();
    EXPECT_EQ(Active()->BookKey, "dinosaurs") << "the arrows stay inert";

    int lobbyAsked = 0;
    // Counting starts just before the second press, and the zero checked right after the tap
    // proves that the request waits for the hide instead of going out with the press.
    Messenger<>::AddListener(SceneLoaderEvents::LOAD_LOBBY, [&lobbyAsked] { ++lobbyAsked; });
    input.Tap(CentreOf("CatalogBack"));
    EXPECT_EQ(lobbyAsked, 0) << "the hide plays first";
    // A page cell is tapped while the hide plays. Had the tap been accepted, SelectedPage would no
    // longer be null.
    const std::string firstPage = Active()->iconControllers[0]->GetPageId();
    input.Tap(CentreOf(Cell(firstPage)->gameObject()));
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage(), nullptr) << "no page opens";
    ASSERT_TRUE(PumpUntil(app, [this] { return InScene(kLobbyScene); }));
    EXPECT_EQ(lobbyAsked, 1);
    // The storage outlives the scene: in the lobby its index still points at the book that was
    // shown.
    EXPECT_EQ(ConfigStorage::Instance
                  ->GetBookNames()[static_cast<size_t>(BookStorage::Instance->CurrIndexBook)],
              "dinosaurs");
}

// A page opens in the coloring scene; saving with the save button stays there, and the back
// button comes back to the catalog only once the thumbnail is saved, where the page shows it
// and has lost its picture element.
TEST_F(CatalogSceneTest, APageOpensAndComesBackWithItsSavedThumbnail) {
    Start();
    OpenCatalog("animals");
    IconController* cell = Cell("0_animals");
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->armature.Get(), nullptr) << "an uncolored page has its element";
    input.Tap(CentreOf(cell->gameObject()));
    // The second cell is tapped straight after the first, before the coloring scene is awaited, so
    // both taps reach the catalog. The selected page must remain the first one.
    input.Tap(CentreOf(Cell("1_animals")->gameObject()));
    ASSERT_NE(engine::PaintCanvasView::SelectedPage(), nullptr);
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage()->UniqueId, "0_animals")
        << "the first accepted tap is the only one";

    engine::PaintCanvasView* view = nullptr;
    // The canvas is looked up anew on each poll because the object may not exist until the scene
    // has loaded, and a view that is there may still have no page. Both conditions must hold
    // within 30 seconds.
    ASSERT_TRUE(PumpUntil(
        app,
        [&] {
            auto* object = engine::GameObject::Find("PaintCanvas");
            view = object ? object->GetComponent<engine::PaintCanvasView>() : nullptr;
            return view && view->canvas().hasPage();
        },
        std::chrono::seconds(30)));
    Frames(90);
    input.Tap(CentreOf("SaveButton"));
    Frames(5);
    // Saving by the save button and saving by the back button both write the page, but only the
    // latter may leave, so the scene is checked a few frames after the save.
    ASSERT_TRUE(InScene(ColoringSceneBuilder::kBuildIndex)) << "another button's save stays";

    Frames(90);
    input.Tap(CentreOf("BackButton"));
    ASSERT_TRUE(WaitForCatalog());
    EXPECT_EQ(Active()->BookKey, "animals");
    // The catalog was left and loaded again, so the earlier cell pointer must not be used any more
    // and the cell is looked up afresh.
    cell = Cell("0_animals");
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->coloringImg.Get(), nullptr);
    EXPECT_TRUE(cell->coloringImg->gameObject()->activeSelf());
    EXPECT_NE(cell->coloringImg->sprite(), nullptr);
    EXPECT_FALSE(cell->outlineIconImg->gameObject()->activeSelf());
    EXPECT_EQ(cell->armature.Get(), nullptr) << "a colored page has no element";
    // The neighbouring page was never painted and acts as the control: its thumbnail must stay
    // hidden.
    EXPECT_FALSE(Cell("1_animals")->coloringImg->gameObject()->activeSelf());

    // The page keeps its outline and region only until another page opens.
    const auto first = engine::PaintCanvasView::SelectedPage();
    // Weak pointers watch the textures without keeping them alive. The page itself is held by
    // first, so if they expire it is because the page let go of them, not because the page was
    // destroyed.
    const std::weak_ptr<engine::Texture> outline = first->OutlineTexture();
    const std::weak_ptr<engine::Texture> region = first->RegionTexture();
    // A weak pointer made from a null texture counts as expired at once, so the outline has to be
    // alive here for the later check to mean anything.
    ASSERT_FALSE(outline.expired());
    Frames(90);
    input.Tap(CentreOf(Cell("1_animals")->gameObject()));
    ASSERT_TRUE(PumpUntil(
        app,
        [&] {
            auto* object = engine::GameObject::Find("PaintCanvas");
            view = object ? object->GetComponent<engine::PaintCanvasView>() : nullptr;
            // The page id is part of the condition so that the wait ends on the second page's
            // canvas and not on one that still shows the first.
            return view && view->canvas().hasPage() && view->page()->UniqueId == "1_animals";
        },
        std::chrono::seconds(30)));
    EXPECT_TRUE(outline.expired()) << "the page before still holds its outline";
    EXPECT_TRUE(region.expired()) << "the page before still holds its region map";
    EXPECT_EQ(first->OutlineTexture(), nullptr);
}

// The elements of the pages 0, 2 and 4 play in that order, the first one three seconds after
// the binding and then one every five seconds, round and round.
TEST_F(CatalogSceneTest, PictureElementsPlayInTurnAtTheirIntervals) {
    Start();
    OpenCatalog("animals");
    const std::vector<std::string> order{"0_animals", "2_animals", "4_animals"};
    // Holds the last animation state seen for each page. A new play is recognised by a different
    // state pointer; an id not met yet reads as null, so its first state counts as a play.
    std::map<std::string, const engine::ArmatureAnimationState*> seen;
    std::vector<std::pair<std::string, double>> plays;
    double now = 0;
    // 21 seconds of frames. Plays at about 3, 8, 13 and 18 seconds fit in, which is the four
    // needed to see the order start over.
    for (int frame = 0; frame < 60 * 21; ++frame) {
        input.Frame();
        now += 1.0 / 60;
        for (const std::string& id : order) {
            IconController* cell = Cell(id);
            ASSERT_NE(cell, nullptr);
            ASSERT_NE(cell->armature.Get(), nullptr) << id;
            const auto* state = cell->armature->animationState().get();
            if (state && state != seen[id]) {
                seen[id] = state;
                plays.emplace_back(id, now);
            }
        }
    }
    ASSERT_GE(plays.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The fourth play has i = 3, and 3 % 3 = 0 leads back to the first page.
        EXPECT_EQ(plays[i].first, order[i % 3]) << i;
        if (i > 0) {
            EXPECT_NEAR(plays[i].second - plays[i - 1].second, 5.0, 0.05) << i;
        }
    }
    // Only an upper limit is checked, because the clock starts after OpenCatalog returns and part
    // of the three seconds may have passed by then.
    EXPECT_LE(plays[0].second, 3.05);
}

// A page whose element armature is missing from the bundle keeps its cell working: the line is
// logged, the cell shows its outline and opens its page.
TEST_F(CatalogSceneTest, AMissingArmatureLeavesThePageWithoutAnElement) {
    Start();
    // The test supplies its own store before the catalog opens. It is kept across the scene load
    // and stays inactive until its entry is added, so that it wakes with the list filled.
    auto* object = engine::GameObject::Create("CatalogInsideAnimationStorage");
    engine::GameObject::DontDestroyOnLoad(object);
    object->SetActive(false);
    auto* store = object->AddComponent<CatalogInsideAnimationStorage>();
    store->pictureElementAnimations.push_back({"0_animals", "element_missing", nullptr});
    object->SetActive(true);

    OpenCatalog("animals");
    IconController* cell = Cell("0_animals");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->armature.Get(), nullptr);
    EXPECT_TRUE(cell->outlineIconImg->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "You try to get a book animation instance with invalid animation "
                             "key=0_animals"));
    // The list holds only 0_animals, so asking for another key gives null and a warning of its
    // own.
    EXPECT_EQ(store->GetAnimationSound("2_animals"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "You try to get a picture element animation sound with invalid "
                             "animation key=2_animals"));
    input.Tap(CentreOf(cell->gameObject()));
    ASSERT_NE(engine::PaintCanvasView::SelectedPage(), nullptr);
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage()->UniqueId, "0_animals");
}

// One screen size in pixels, the parameter of the layout test.
struct ScreenCase {
    int width;
    int height;
};

// GoogleTest finds this by its name and argument type and prints a failing parameter as, for
// example, 2048x1536 instead of raw bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height;
}

class CatalogLayoutTest : public CatalogSceneFixture,
                          public ::testing::WithParamInterface<ScreenCase> {};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing object
// is reported as a failure and an empty rectangle lets the caller carry on.
engine::Rect RectOf(const std::string& name) {
    auto* object = engine::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? static_cast<engine::RectTransform&>(object->transform()).WorldRect()
                  : engine::Rect{};
}

// The comparisons are strict, so parts that only share an edge do not overlap: with a from 0 to 10
// and b starting at 10, 10 < 10 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Wide or tall, every page lies on the screen at a size a child's finger can pick, and no
// button or the title covers a page or each other.
TEST_P(CatalogLayoutTest, PagesAreOnScreenLargeAndUncovered) {
    const ScreenCase screen = GetParam();
    // The screen size is set and the resolution recalculated before Start, so that the scenes are
    // laid out for this size.
    engine::DeviceInfo::SetScreen(screen.width, screen.height);
    ResolutionsController::Recalculate();
    Start();
    // The longest name of the books.
    const std::string book = "water_world";
    OpenCatalog(book);
    const engine::Rect whole{0, 0, static_cast<float>(screen.width),
                             static_cast<float>(screen.height)};
    // Cells are measured against the shorter side, so tall and wide screens ask for the same
    // share: at 1080x2400 a cell must be at least 0.12 * 1080 = 129.6 pixels high.
    const float shorter = static_cast<float>(std::min(screen.width, screen.height));

    const engine::Rect room = RectOf("CatalogTitle");
    auto* plate = engine::GameObject::Find("CatalogTitle")->FindChild("Plate");
    ASSERT_NE(plate, nullptr);
    // The plate is measured against the title's own rectangle, with half a pixel of tolerance on
    // each side.
    const engine::Rect name = static_cast<engine::RectTransform&>(plate->transform()).WorldRect();
    EXPECT_GE(name.x, room.x - 0.5f) << "the name stays in its room";
    EXPECT_LE(name.x + name.width, room.x + room.width + 0.5f) << "the name stays in its room";

    std::vector<std::pair<std::string, engine::Rect>> parts;
    for (const char* name :
         {"CatalogTitle", "CatalogBack", "CatalogArrowLeft", "CatalogArrowRight"}) {
        parts.emplace_back(name, RectOf(name));
    }
    for (const auto& page : BookStorage::Instance->GetPageConfigs(book)) {
        const std::string name = "PageCell:" + page->UniqueId;
        const engine::Rect cell = RectOf(name);
        EXPECT_GE(cell.height, 0.12f * shorter) << name;
        parts.emplace_back(name, cell);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& [name, rect] = parts[i];
        EXPECT_GE(rect.x, whole.x) << name;
        EXPECT_GE(rect.y, whole.y) << name;
        EXPECT_LE(rect.x + rect.width, whole.width) << name;
        EXPECT_LE(rect.y + rect.height, whole.height) << name;
        // Starting at i + 1 compares each pair once and never a part with itself.
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(rect, parts[j].second)) << name << " and " << parts[j].first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, CatalogLayoutTest,
                         ::testing::Values(ScreenCase{2048, 1536}, ScreenCase{1024, 768},
                                           ScreenCase{2560, 1080}, ScreenCase{1080, 2400},
                                           ScreenCase{1536, 2048}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are joined by a plain x.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

}  // namespace game
