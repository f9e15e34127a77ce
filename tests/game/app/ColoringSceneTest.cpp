/*
 * Plays the coloring scene through taps and drags at a fixed 1/60 s per frame and checks painted
 * pixels, saved files, layout and tutorial steps. A test sets the screen size, makes the
 * Application, opens a page with OpenPage by way of the start scene, then finds objects by name
 * and taps their centres. Messenger listeners, the screen size, the package folder and the
 * selected page are shared by the whole process, so the fixture puts them back after each test,
 * and the tests that loop over screens clean up between rounds too. The frames pumped between taps
 * give animations time to finish.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/app/ColoringSceneBuilder.h"
#include "game/app/ColoringTutorialBuilder.h"
#include "game/app/StartSceneBuilder.h"
#include "game/coloring/ChangeBrushOnClickController.h"
#include "game/coloring/ColoringPalette.h"
#include "game/coloring/FingerUpAnimController.h"
#include "game/coloring/InstrumentColorView.h"
#include "game/coloring/PaletteStorage.h"
#include "game/content/ColoringPageConfig.h"
#include "game/content/PageOpener.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/CanvasEvents.h"
#include "game/events/ColoringTutorialEvents.h"
#include "game/events/ColorsEvent.h"
#include "game/events/ToolsEvents.h"
#include "game/popups/AgeCheckPopupController.h"
#include "game/storage/PrefsStorage.h"
#include "game/storage/PrefsTestFolder.h"
#include "game/storage/db.h"
#include "game/tutorial/TutorialContext.h"
#include "support/FramePump.h"
#include "support/InputPump.h"
#include "support/LogCapture.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::Vector2;

const fs::path kPackage = COLORBOOK_TEST_PACKAGE_DIR;

// The coloring scene as the game builds it, on the built package, offline.
class ColoringSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listeners and stored state from an earlier test go first, before anything of this one is
        // built.
        MessengerInternal::Reset();
        db::Reset();
        previousPackage_ = engine::Paths::packageFolder();
        engine::Paths::SetPackageFolder(kPackage);
        engine::DeviceInfo::SetDeviceIdOverride("coloring-scene-test");
        // The gallery goes into a folder below the data folder, so photographs taken here stay out
        // of the user's own pictures. The last argument of setenv replaces a value that is already
        // set.
        pictures_ = engine::Paths::dataFolder() / "Pictures";
        setenv("XDG_PICTURES_DIR", pictures_.c_str(), 1);
    }
    void TearDown() override {
        // The camera test puts a fixed year here; the hook is static and would otherwise stay for
        // the tests that follow.
        AgeCheckPopupController::currentYear = nullptr;
        engine::PaintCanvasView::ClearSelectedPage();
        unsetenv("XDG_PICTURES_DIR");
        engine::DeviceInfo::SetDeviceIdOverride("");
        engine::DeviceInfo::SetScreen(engine::DeviceInfo::kDefaultScreenWidth,
                                      engine::DeviceInfo::kDefaultScreenHeight);
        engine::Paths::SetPackageFolder(previousPackage_);
        db::Reset();
        MessengerInternal::Reset();
    }

    // Starts offline with the page opener, as `--open-page` does, until the coloring scene
    // shows the page; without a page id, something else in the run must open one.
    engine::PaintCanvasView* OpenPage(engine::Application& app, const std::string& pageId) {
        // Offline means no server address at all: an empty ip, port -1 and an empty list.
        StartSceneData data;
        data.connection.serverIp.clear();
        data.connection.serverPort = -1;
        data.connection.ipList.list.clear();
        app.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene",
                              [data, pageId](engine::Scene& s) {
                                  // This runs when the scene is loaded, not here, which is why the
                                  // lambda holds its own copies of data and pageId.
                                  StartSceneBuilder::Build(s, data);
                                  if (pageId.empty()) {
                                      return;
                                  }
                                  auto* object = engine::GameObject::Create("PageOpener");
                                  // The object stays inactive until pageId is set, so that
                                  // whatever runs on activation already finds the id.
                                  object->SetActive(false);
                                  object->AddComponent<PageOpener>()->pageId = pageId;
                                  object->SetActive(true);
                              });
        app.scenes().Register(ColoringSceneBuilder::kBuildIndex, ColoringSceneBuilder::kName,
                              [](engine::Scene& s) { ColoringSceneBuilder::Build(s); });
        EXPECT_TRUE(app.scenes().LoadScene(StartSceneBuilder::kBuildIndex));
        engine::PaintCanvasView* view = nullptr;
        // The view is looked up again on every try, since it exists only after the coloring scene
        // has replaced the start scene. It counts as open when both the view and its canvas hold
        // the page.
        const bool shown = PumpUntil(
            app,
            [&] {
                view = CanvasView();
                return view && view->page() && view->canvas().hasPage();
            },
            30s);
        // A fatal ASSERT cannot be used in a function that returns a value, so a timeout is
        // recorded here and nullptr returned; callers must check it before they go on.
        EXPECT_TRUE(shown) << "the page did not open";
        return shown ? view : nullptr;
    }

    // Null both while no object has that name and when the object lacks the component, so it can
    // be polled during a scene change.
    static engine::PaintCanvasView* CanvasView() {
        auto* object = engine::GameObject::Find("PaintCanvas");
        return object ? object->GetComponent<engine::PaintCanvasView>() : nullptr;
    }

    static void Frames(InputPump& input, int count) {
        for (int i = 0; i < count; ++i) {
            input.Frame();
        }
    }
    // World x and y serve directly as the screen point to tap or to raycast; z is dropped.
    static Vector2 WorldPointOf(const engine::GameObject* object) {
        const engine::Vector3 at = object->transform().position();
        return {at.x, at.y};
    }

    // A missing name fails the test and gives 0,0 rather than a crash, so the tap that follows
    // lands in the corner. The cast below is unchecked: the name must belong to an object with a
    // RectTransform.
    static Vector2 CentreOf(const char* name) {
        auto* object = engine::GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) {
            return {};
        }
        const engine::Rect r = static_cast<engine::RectTransform&>(object->transform()).WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // A page pixel well inside a large region near the middle of the page, clear of the panels.
    static Vector2 PointInLargeRegion(const engine::PaintCanvasView& view) {
        const engine::RegionIndex& regions = view.canvas().regions();
        const int w = regions.width();
        const int h = regions.height();
        // Looks at every eighth pixel of the middle third in both directions and takes the first
        // that fits. The neighbour checks reach 12 pixels out, so a third of the page has to be at
        // least 12 pixels wide and high to stay in bounds.
        for (int y = h / 3; y < 2 * h / 3; y += 8) {
            for (int x = w / 3; x < 2 * w / 3; x += 8) {
                const uint16_t id = regions.At(x, y);
                if (id == engine::RegionIndex::kNone || regions.PixelCount(id) < 20000) {
                    continue;
                }
                bool inside = true;
                // d takes -12, 0 and 12, which tests the pixel itself and four neighbours left,
                // right, above and below. The margin keeps a tap in the same region when the
                // conversion to the screen and back rounds a little.
                for (int d = -12; d <= 12 && inside; d += 12) {
                    inside = regions.At(x + d, y) == id && regions.At(x, y + d) == id;
                }
                if (inside) {
                    return {static_cast<float>(x), static_cast<float>(y)};
                }
            }
        }
        ADD_FAILURE() << "no point inside a large region";
        return {};
    }

    // Packs the four bytes of a page pixel into one number, the first byte highest, so that
    // colours compare with a single ==. Bytes FF 80 00 FF give 0xFF8000FF; the tests mask the last
    // byte with 0xFF, where 0 means unpainted and 0xFF fully painted. The point is in page pixels,
    // not screen ones, and must lie on the page.
    static uint32_t PaintAt(const engine::PaintCanvasView& view, Vector2 page) {
        const uint8_t* p =
            view.canvas().layer().Row(static_cast<int>(page.y)) + 4 * static_cast<int>(page.x);
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }

    PrefsTestFolder data_;
    fs::path previousPackage_;
    fs::path pictures_;
};

TEST_F(ColoringSceneTest, AChildFillsUndoesRedoesClearsSavesAndFindsThePictureAgain) {
    engine::DeviceInfo::SetScreen(2048, 1536);
    engine::Application app;
    app.SetFixedFrameTime(1.0 / 60);
    InputPump input(app);
    engine::PaintCanvasView* view = OpenPage(app, "0_animals");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app.scenes().activeScene().buildIndex(), ColoringSceneBuilder::kBuildIndex);
    EXPECT_EQ(view->page()->UniqueId, "0_animals");

    input.Tap(CentreOf("Instrument:fill"));
    ASSERT_NE(view->lineConfig->brush, nullptr);
    EXPECT_EQ(view->lineConfig->brush->name, "fill");

    const Vector2 inside = PointInLargeRegion(*view);
    // The tap needs the screen point while PaintAt reads the page point, so both are kept for the
    // rest of the test.
    const Vector2 onScreen = view->PageToScreen(inside);
    input.Tap(onScreen);
    const uint32_t filled = PaintAt(*view, inside);
    EXPECT_EQ(filled & 0xFF, 0xFFu) << "the tap filled nothing";
    EXPECT_TRUE(view->CanUndo());
    input.Frame();

    input.Tap(CentreOf("UndoButton"));
    EXPECT_EQ(PaintAt(*view, inside) & 0xFF, 0u);
    input.Frame();
    input.Tap(CentreOf("RedoButton"));
    // The whole colour is compared, not just the last byte: redo has to bring back the very same
    // paint.
    EXPECT_EQ(PaintAt(*view, inside), filled);

    // The panels slide away during the fill's stroke; they are home again after a second.
    for (int i = 0; i < 90; ++i) {
        input.Frame();
    }
    input.Tap(CentreOf("ClearButton"));
    EXPECT_EQ(PaintAt(*view, inside), filled) << "one tap only arms the clear";
    input.Tap(CentreOf("ClearButton"));
    EXPECT_EQ(PaintAt(*view, inside) & 0xFF, 0u);

    // The clear left the page empty, so it is filled again to have something to save and find. The
    // check is fatal because the rest of the test compares with this pixel.
    input.Tap(onScreen);
    ASSERT_EQ(PaintAt(*view, inside), filled);
    for (int i = 0; i < 90; ++i) {
        input.Frame();
    }
    // Listens before the tap, so the message cannot be missed however fast the worker is.
    int saved = 0;
    Messenger<>::AddListener(CANVAS_EVENTS::ICON_SAVED, [&saved] { ++saved; });
    input.Tap(CentreOf("SaveButton"));
    // The files are written on a worker; the frames go on meanwhile.
    ASSERT_TRUE(PumpUntil(app, [&saved] { return saved == 1; }));
    EXPECT_TRUE(fs::exists(view->page()->IconSavePath()));
    EXPECT_TRUE(fs::exists(view->canvas().PicturePath()));

    // Leaving and coming back: a new coloring scene on the same page.
    ASSERT_TRUE(app.scenes().LoadScene(ColoringSceneBuilder::kBuildIndex));
    input.Frame();
    // The old view went with the scene just left and must not be used any more; the new one is
    // looked up until its canvas has the page.
    engine::PaintCanvasView* again = nullptr;
    ASSERT_TRUE(PumpUntil(
        app,
        [&] {
            again = CanvasView();
            return again && again->canvas().hasPage();
        },
        10s));
    // The canvas is a new one, so the pixel can match only if the picture outlived the old scene.
    EXPECT_EQ(PaintAt(*again, inside), filled);
}

// The camera asks the age gate; only a right year puts a picture into the gallery, and a
// second one never replaces the first.
TEST_F(ColoringSceneTest, TheCameraBehindTheAgeGatePutsPicturesIntoTheGallery) {
    engine::DeviceInfo::SetScreen(2048, 1536);
    // A fixed year keeps the outcome independent of the clock: 2010 makes the visitor 14 and is
    // refused, 1980 makes 44 and is let through.
    AgeCheckPopupController::currentYear = [] { return 2024; };
    engine::Application app;
    app.SetFixedFrameTime(1.0 / 60);
    InputPump input(app);
    ASSERT_NE(OpenPage(app, "0_animals"), nullptr);
    const fs::path gallery = pictures_ / "ColoringPage";
    // The folder need not exist before the first photograph, and a directory iterator on a missing
    // folder throws, so that case counts as 0.
    const auto pictures = [&gallery] {
        std::error_code error;
        return fs::exists(gallery, error)
                   ? std::distance(fs::directory_iterator(gallery), fs::directory_iterator())
                   : 0;
    };
    // Taps the camera, then one key per digit, such as "AgeDigit:1", "AgeDigit:9", "AgeDigit:8",
    // "AgeDigit:0". There is no confirming tap: the last digit decides. The 60 frames after it are
    // one second for the gate to close and the picture to be written.
    const auto photograph = [&](const std::string& year) {
        input.Tap(CentreOf("ScreenshotButton"));
        for (char digit : year) {
            input.Tap(CentreOf(("AgeDigit:" + std::string(1, digit)).c_str()));
        }
        for (int i = 0; i < 60; ++i) {
            input.Frame();
        }
    };
    photograph("2010");
    EXPECT_EQ(pictures(), 0);
    photograph("1980");
    EXPECT_EQ(pictures(), 1);
    // The gate is passed again for the second picture, and the count must rise to 2 rather than
    // stay at 1.
    photograph("1980");
    EXPECT_EQ(pictures(), 2);
}

// Every button lies on the screen, at least a child's fingertip big, and off the page, which
// still takes most of the screen's width or height, at each screen class and upright.
TEST_F(ColoringSceneTest, TheScreenFitsEveryScreenClassWithNoButtonOnThePage) {
    const std::array<std::array<int, 2>, 6> screens{
        {{2048, 1536}, {1920, 1080}, {2160, 1080}, {2520, 1080}, {1536, 2048}, {1080, 2400}}};
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Every round builds a whole new game in the same process, so the listeners of the round
        // before are dropped first.
        MessengerInternal::Reset();
        engine::DeviceInfo::SetScreen(width, height);
        engine::Application app;
        app.SetFixedFrameTime(1.0 / 60);
        engine::PaintCanvasView* view = OpenPage(app, "1_animals");
        ASSERT_NE(view, nullptr);
        const engine::Rect page = view->PageScreenRect();
        // One direction is enough, since a page seldom has the shape of the screen. At 1080x2400
        // that is a width of 648 or a height of 1440.
        EXPECT_TRUE(page.width >= 0.6f * static_cast<float>(width) ||
                    page.height >= 0.6f * static_cast<float>(height))
            << page.width << "x" << page.height;
        // The smallest target a small child hits reliably, about 7 mm at the scaled dpi.
        const float minimum = 60.0f * static_cast<float>(std::min(width, height)) / 1536.0f;
        // Two rectangles overlap when they do so in both directions. The comparisons are strict,
        // so a panel that ends exactly where the page begins is still off the page.
        const auto overlaps = [&page](const engine::Rect& r) {
            return r.x < page.x + page.width && page.x < r.x + r.width &&
                   r.y < page.y + page.height && page.y < r.y + r.height;
        };
        // The three panels go through the same checks as the buttons, so the space around the
        // buttons has to keep off the page too.
        for (const char* name :
             {"Instrument:pencil", "Instrument:marker", "Instrument:spray", "Instrument:paintbrush",
              "Instrument:fill", "Instrument:wallpaper", "Instrument:sparkles", "UndoButton",
              "RedoButton", "ClearButton", "SaveButton", "ScreenshotButton", "BackButton",
              "PalettePanel", "InstrumentsPanel", "ControlsPanel"}) {
            auto* object = engine::GameObject::Find(name);
            ASSERT_NE(object, nullptr) << name;
            const engine::Rect r =
                static_cast<engine::RectTransform&>(object->transform()).WorldRect();
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.width, static_cast<float>(width)) << name;
            EXPECT_LE(r.y + r.height, static_cast<float>(height)) << name;
            EXPECT_GE(std::min(r.width, r.height), minimum) << name;
            EXPECT_FALSE(overlaps(r)) << name << " lies on the page";
        }
        // The selected page is static and would outlive this round's Application, so it is cleared
        // once the scenes are gone and the next round starts with none.
        app.scenes().UnloadAll();
        engine::PaintCanvasView::ClearSelectedPage();
    }
}

// The tutorial's hand points at an instrument the child has not got, at a swatch beside the
// middle one and across the page on every screen class, and a tap where it points makes the
// choice it asks for.
TEST_F(ColoringSceneTest, TheTutorialHandPointsAtWhatTheChildMustTapOnEveryScreenClass) {
    const std::array<std::array<int, 2>, 4> screens{
        {{2048, 1536}, {1080, 2400}, {2560, 1080}, {1024, 768}}};
    ColoringTutorialBuilder::RegisterTemplate();
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MessengerInternal::Reset();
        engine::DeviceInfo::SetScreen(width, height);
        engine::Application app;
        app.SetFixedFrameTime(1.0 / 60);
        InputPump input(app);
        engine::PaintCanvasView* view = OpenPage(app, "0_animals");
        ASSERT_NE(view, nullptr);
        // The listeners are added after the page is open, so messages sent while the scene starts
        // are not counted. They hold references to this round's locals and are dropped by the
        // Reset at the head of the next round or in TearDown.
        int tools = 0;
        int colors = 0;
        Messenger<INSTRUMENT_TYPE>::AddListener(TOOLS_EVENTS::TOOLS_CLICKED,
                                                [&tools](const INSTRUMENT_TYPE&) { ++tools; });
        Messenger<InstrumentColorView>::AddListener(
            COLORS_EVENT::COLORS_CHANGED, [&colors](const InstrumentColorView&) { ++colors; });
        // The stage is made by hand under the canvas, so each step starts with a broadcast from
        // the test.
        engine::GameObject* stage = engine::Templates::Instantiate(
            ColoringTutorialBuilder::Template(), engine::GameObject::Find("Canvas"));
        ASSERT_NE(stage, nullptr);
        engine::GameObject* hand = stage->FindChild("TutorialHand");
        ASSERT_NE(hand, nullptr);
        // Read anew at each call, because the hand moves between the steps.
        const auto pointed = [hand] { return WorldPointOf(hand); };

        Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER);
        Frames(input, 70);
        EXPECT_TRUE(hand->activeInHierarchy());
        // The raycast may return a picture or label inside the button, so the walk goes up through
        // the parents until one carries the controller, or ends at null when the hand points
        // elsewhere.
        engine::GameObject* hit = engine::EventSystem::RaycastAll(pointed());
        while (hit && !hit->GetComponent<ChangeBrushOnClickController>()) {
            hit = hit->parent();
        }
        ASSERT_NE(hit, nullptr) << "the hand points at no instrument";
        // A toggle that is on is the instrument already in use; tapping it would choose nothing
        // new.
        EXPECT_FALSE(hit->GetComponent<engine::Toggle>()->isOn()) << hit->name();
        input.Tap(pointed());
        EXPECT_EQ(tools, 1);
        // The palette shows the new instrument's colours.
        Frames(input, 90);

        Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::COLOR_POINTER);
        auto* palette = engine::GameObject::Find("Palette")->GetComponent<ColoringPalette>();
        // No frame passes between the broadcast and this raycast, so the hand has to be over a
        // swatch as soon as the broadcast returns.
        hit = engine::EventSystem::RaycastAll(pointed());
        // rfind with position 0 tests only the start of the name, so this climbs until a name
        // begins with "Swatch:".
        while (hit && hit->name().rfind("Swatch:", 0) != 0) {
            hit = hit->parent();
        }
        ASSERT_NE(hit, nullptr) << "the hand points at no swatch";
        EXPECT_NE(hit->name(), "Swatch:" + std::to_string(palette->selectedIndex()))
            << "the middle swatch paints already";
        // Choosing the instrument can change the colour as well; counting starts over so that only
        // the tap on the swatch is measured.
        colors = 0;
        input.Tap(pointed());
        Frames(input, 40);
        EXPECT_GE(colors, 1);

        Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::CANVAS_ANIMATION);
        const engine::Rect page = view->PageScreenRect();
        // Samples the moving hand right after the broadcast, after 55 frames and after 110, which
        // is 0, 0.9 and 1.8 seconds into its path.
        for (int step = 0; step < 3; ++step) {
            EXPECT_TRUE(page.Contains(pointed())) << pointed().x << "," << pointed().y;
            Frames(input, 55);
        }
        app.scenes().UnloadAll();
        engine::PaintCanvasView::ClearSelectedPage();
    }
    // The template was registered once for all rounds, so it is taken back only after the last
    // one.
    engine::Templates::Unregister(ColoringTutorialBuilder::kTemplateBuilder);
}

// The coloring stage as a child meets it after a restart inside it: the driver makes the stage
// object, and a tap where the hand points, another one, and a stroke on the page pass the
// three steps; the tutorial is over and its object gone, and the stroke's burst plays.
TEST_F(ColoringSceneTest, AChildWalksTheColoringStageByTheHandAndFinishesTheTutorial) {
    engine::DeviceInfo::SetScreen(2048, 1536);
    // The saved progress has to be in place before the game starts, since the driver decides from
    // it which stage to continue.
    engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
    engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY,
                                PrefsStorage::TUTORIAL_COLORING_STAGE);
    engine::Preferences::SetString(PrefsStorage::TUTORIAL_COLORING_PAGE_ID_KEY, "0_animals");
    ColoringTutorialBuilder::RegisterTemplate();
    engine::Application app;
    app.SetFixedFrameTime(1.0 / 60);
    InputPump input(app);
    // The driver reopens the stored page itself.
    engine::PaintCanvasView* view = OpenPage(app, "");
    ASSERT_NE(view, nullptr);
    // The driver gets two frames after the page is shown to make its stage object.
    Frames(input, 2);
    engine::GameObject* stage = engine::GameObject::Find(ColoringTutorialBuilder::kTemplateBuilder);
    ASSERT_NE(stage, nullptr) << "the driver made no stage object";
    // The tutorial destroys the stage before the test ends. The reference turns false then, while
    // the raw pointers stage and hand must not be used any more.
    engine::Ref<engine::GameObject> stageRef(stage);
    engine::GameObject* hand = stage->FindChild("TutorialHand");
    const auto pointed = [hand] { return WorldPointOf(hand); };
    EXPECT_EQ(TutorialContext::GetTutorialStepID(), 6);

    // Each step follows the same pattern: wait until the hand has arrived, tap where it points,
    // wait for the step to pass. The step number goes 6, 7, 8, so a step that is skipped or
    // counted twice shows at once.
    Frames(input, 70);
    input.Tap(pointed());
    Frames(input, 65);
    EXPECT_EQ(TutorialContext::GetTutorialStepID(), 7);
    // Together with the 65 frames above, the palette has 95 frames to settle before the hand's
    // position is used for the next tap.
    Frames(input, 30);
    input.Tap(pointed());
    // The tapped swatch scrolls to the middle first.
    Frames(input, 100);
    EXPECT_EQ(TutorialContext::GetTutorialStepID(), 8);

    const engine::Rect page = view->PageScreenRect();
    // The stroke begins in the middle of the page and runs 120 pixels to the right, so it starts
    // well clear of the panels.
    const Vector2 middle{page.x + page.width / 2, page.y + page.height / 2};
    input.Drag(middle, middle + Vector2{120, 0}, 6);
    // Looked for right after the drag, before the 65 frames that see the tutorial through to its
    // end.
    EXPECT_NE(engine::GameObject::Find(FingerUpAnimController::kContainerName), nullptr);
    Frames(input, 65);
    EXPECT_TRUE(TutorialContext::isTutorialPassed());
    EXPECT_FALSE(stageRef) << "the driver takes the stage object away";
    // The scenes go before the template is unregistered, the reverse of the order in which they
    // came.
    app.scenes().UnloadAll();
    engine::Templates::Unregister(ColoringTutorialBuilder::kTemplateBuilder);
}

}  // namespace

}  // namespace game
