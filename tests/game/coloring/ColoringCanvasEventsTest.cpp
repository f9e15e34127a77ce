/*
 * Checks how painting and saving on the canvas are turned into messages for the panels, the
 * tutorial, the finger animation and the return button. The fixture puts the component on the
 * canvas view and writes down each message it hears, so tests compare names in the order of
 * arrival. Strokes come from simulated input, while saving starts with the SAVE_CHANGES broadcast.
 * Tests that look at one phase clear the list just before it.
 */
#include "game/coloring/ColoringCanvasEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/coloring/PanelControllerScript.h"
#include "game/core/Messenger.h"
#include "game/events/CanvasEvents.h"
#include "game/events/ColoringTutorialEvents.h"
#include "game/events/FingerUpEvents.h"
#include "game/events/PanelControlEvents.h"
#include "tests/game/coloring/ColoringScreenFixture.h"

namespace game {

namespace {

// The centre of the button that one test places from 230 to 270 on both axes.
constexpr engine::Vector2 kOnButton{250, 250};

class ColoringCanvasEventsTest : public ColoringScreenFixture {
protected:
    void SetUp() override {
        ColoringScreenFixture::SetUp();
        events = view->gameObject()->AddComponent<ColoringCanvasEvents>();
        events->view = view;
        Listen(PANEL_CONTROL_EVENTS::HIDE_PANEL, "HIDE_PANEL");
        Listen(PANEL_CONTROL_EVENTS::SHOW_PANEL, "SHOW_PANEL");
        Listen(COLORING_TUTORIAL_EVENTS::USER_END_PAINT, "USER_END_PAINT");
        Listen(CANVAS_EVENTS::ICON_SAVED, "ICON_SAVED");
        Messenger<engine::Vector2>::AddListener(FINGER_UP_EVENTS::ANIM,
                                                [this](const engine::Vector2& at) {
                                                    heard.push_back("ANIM");
                                                    fingerUp = at;
                                                });
        Messenger<std::shared_ptr<ColoringPageConfig>>::AddListener(
            CANVAS_EVENTS::ICON_CHANGED, [this](const std::shared_ptr<ColoringPageConfig>& p) {
                heard.push_back("ICON_CHANGED");
                changed = p;
            });
        input->Frame();
    }

    template <class E>
    void Listen(E key, std::string name) {
        // The name is captured by value because the listener outlives this call.
        Messenger<>::AddListener(EnumExtensions::GetEventKey(key),
                                 [this, name] { heard.push_back(name); });
    }
    // The events heard, each run of one kind counted once.
    std::vector<std::string> Distinct() const {
        std::vector<std::string> out;
        for (const std::string& name : heard) {
            if (out.empty() || out.back() != name) {
                out.push_back(name);
            }
        }
        return out;
    }

    ColoringCanvasEvents* events = nullptr;
    std::vector<std::string> heard;
    // A point off the screen, so a finger position that never arrived cannot pass for a real one.
    engine::Vector2 fingerUp{-1, -1};
    std::shared_ptr<ColoringPageConfig> changed;
};

TEST_F(ColoringCanvasEventsTest, AStrokeHidesThePanelsAndItsEndCallsTheTutorialAndTheFinger) {
    input->Down(kOnCanvas);
    EXPECT_TRUE(heard.empty()) << "the panels wait for the stroke to move";
    input->Move({250, 220});
    input->Move({300, 250});
    // Two moves give one HIDE_PANEL but two SHOW_PANEL: hiding is asked for once, showing again as
    // the finger keeps moving.
    EXPECT_EQ(heard, (std::vector<std::string>{"HIDE_PANEL", "SHOW_PANEL", "SHOW_PANEL"}));
    heard.clear();

    input->Up(kElsewhereOnCanvas);
    EXPECT_EQ(heard, (std::vector<std::string>{"USER_END_PAINT", "SHOW_PANEL", "ANIM"}));
    EXPECT_EQ(fingerUp, kElsewhereOnCanvas);
}

TEST_F(ColoringCanvasEventsTest, AStrokeEndingOverAButtonOrWithoutTheAnimationEndsQuietly) {
    ui->Box<engine::Button>("Button", {230, 230, 40, 40});
    Stroke(kOnCanvas, kOnButton);
    EXPECT_EQ(Distinct(), (std::vector<std::string>{"HIDE_PANEL", "SHOW_PANEL"}));

    heard.clear();
    // With the flag off, even a stroke that ends on free canvas sends neither USER_END_PAINT nor
    // ANIM.
    events->endAnimationAllowed = false;
    Stroke();
    EXPECT_EQ(Distinct(), (std::vector<std::string>{"HIDE_PANEL", "SHOW_PANEL"}));
}

TEST_F(ColoringCanvasEventsTest, StrokesSlideARealPanelOutAndBackHalfASecondAfterTheFingerStops) {
    auto* object = engine::GameObject::Create<engine::RectTransform>("Panel", ui->canvas);
    // Kept inactive until the hide point and the speeds are set, so the panel wakes with them in
    // place.
    object->SetActive(false);
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    rect.SetAnchoredPosition({1000, 1400});
    auto* panel = object->AddComponent<PanelControllerScript>();
    panel->pointToHide = {1000, 1700};
    panel->hideSpeed = 6000;
    panel->showSpeed = 6000;
    object->SetActive(true);
    input->Frame();

    input->Down(kOnCanvas);
    EXPECT_EQ(rect.anchoredPosition().y, 1400);
    input->Move({201, 200});
    EXPECT_GT(rect.anchoredPosition().y, 1400) << "the panel leaves in the frame of the move";
    // The way out is 300 units, which at 6000 a second takes 0.05 seconds or about three frames.
    // The remaining moves show that the panel stays out while the finger keeps moving, despite the
    // repeated SHOW_PANEL.
    for (int i = 2; i <= 40; ++i) {
        input->Move({200.0f + static_cast<float>(i), 200});
    }
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vector2{1000, 1700}));
    input->Up({240, 200});
    // 27 frames are 0.45 seconds, still short of the half second, so the panel has not stirred.
    // Five more make about 0.53 and it is on its way; after another ten it is back in place.
    Frames(27);
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vector2{1000, 1700}));
    Frames(5);
    EXPECT_LT(rect.anchoredPosition().y, 1700);
    Frames(10);
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vector2{1000, 1400}));
}

// A child taps a colour right after a fill; hidden panels would let that tap paint the page.
TEST_F(ColoringCanvasEventsTest, AFillTapLeavesThePanelsInPlaceEvenWhenTheFingerWobbles) {
    view->lineConfig->name = "fill";
    view->lineConfig->brush = engine::Brushes::Find("fill");
    input->Tap(kOnCanvas);
    EXPECT_EQ(heard, (std::vector<std::string>{"USER_END_PAINT", "SHOW_PANEL", "ANIM"}));
    heard.clear();
    Stroke(kOnCanvas, {210, 205});
    // A wobbling fill may repeat SHOW_PANEL, but HIDE_PANEL must not appear at all.
    EXPECT_EQ(Distinct(),
              (std::vector<std::string>{"SHOW_PANEL", "USER_END_PAINT", "SHOW_PANEL", "ANIM"}));
}

TEST_F(ColoringCanvasEventsTest, SaveChangesWritesThePictureAndTheIconAndAnnouncesThem) {
    Stroke();
    Messenger<>::Broadcast(CANVAS_EVENTS::SAVE_CHANGES);
    EXPECT_EQ(heard.back(), "ICON_SAVED");
    // The changed icon is announced before ICON_SAVED, so whoever leaves on ICON_SAVED does so
    // after the new icon has been made known.
    EXPECT_EQ(heard[heard.size() - 2], "ICON_CHANGED");
    EXPECT_EQ(changed, page);
    EXPECT_TRUE(std::filesystem::exists(page->IconSavePath()));
    EXPECT_TRUE(std::filesystem::exists(view->canvas().PicturePath()));
}

TEST_F(ColoringCanvasEventsTest, AFailedSaveStillLetsAWaitingReturnButtonGo) {
    // A file above the pictures' folder makes the picture impossible to write.
    const std::filesystem::path blocker =
        page->IconSavePath().parent_path().parent_path() / "blocker";
    // A plain file stands where a folder would be needed, so the folder below it cannot be created
    // and writing the picture fails.
    std::ofstream(blocker.string()) << "not a folder";
    view->saveFolder = blocker / "paintings";
    view->SetPageConfig(page);
    Stroke();
    // Drops the stroke's messages, leaving only what the save sends.
    heard.clear();
    Messenger<>::Broadcast(CANVAS_EVENTS::SAVE_CHANGES);
    EXPECT_EQ(heard, std::vector<std::string>{"ICON_SAVED"});
    EXPECT_EQ(changed, nullptr);
}

TEST_F(ColoringCanvasEventsTest, APageOfAnotherKindIsSavedWithoutAnIconChange) {
    // Derives straight from the engine's page type. ICON_CHANGED carries a ColoringPageConfig,
    // which this page is not, so only ICON_SAVED can be sent for it.
    class PlainPage : public engine::AdvancedPageConfig {
    public:
        std::shared_ptr<engine::Texture> OutlineTexture() const override { return outline; }
        void SetOutlineTexture(std::shared_ptr<engine::Texture> t) override { outline = t; }
        // This page has no region map, and saving must work without one.
        std::shared_ptr<engine::Texture> RegionTexture() const override { return nullptr; }
        void SetRegionTexture(std::shared_ptr<engine::Texture>) override {}
        std::shared_ptr<engine::Texture> outline =
            std::make_shared<engine::Texture>("plain_outline", 50, 50);
    };
    auto plain = std::make_shared<PlainPage>();
    plain->UniqueId = "plain";
    view->SetPageConfig(plain);
    heard.clear();
    Messenger<>::Broadcast(CANVAS_EVENTS::SAVE_CHANGES);
    EXPECT_EQ(heard, std::vector<std::string>{"ICON_SAVED"});
    EXPECT_TRUE(std::filesystem::exists(plain->IconSavePath()));
}

}  // namespace

}  // namespace game
