/*
 * Moves a panel between a home and a hidden position by broadcasting hide and show events, then
 * checks where it is frame by frame. Time is fixed at 60 frames a second, so each distance and
 * wait becomes a frame count: the 300 units between the two positions take 30 steps of 10. A hide
 * takes effect inside the broadcast, while a show waits half a second after the last one before
 * the panel moves. The paint events the panel sends are collected in `heard`, in order.
 */
#include "game/coloring/PanelControllerScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/HelperEvents.h"
#include "game/events/PanelControlEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

// Ten canvas units a frame at 60 frames a second.
constexpr float kSpeed = 600;
// Both positions share x = 100, so y alone tells how far the panel has come.
constexpr engine::Vector2 kHome{100, 50};
constexpr engine::Vector2 kHidden{100, 350};

class PanelControllerScriptTest : public ::testing::Test {
protected:
    // The panel is placed and configured while inactive, so its component first runs with the
    // final values; the home position it remembers is the one set here. The closing step lets it
    // start before a test sends anything.
    void SetUp() override {
        MessengerInternal::Reset();
        app = std::make_unique<engine::Application>();
        app->SetFixedFrameTime(1.0 / 60);
        ui = std::make_unique<UiTargets>();
        auto* object = engine::GameObject::Create<engine::RectTransform>("Panel", ui->canvas);
        object->SetActive(false);
        rect = static_cast<engine::RectTransform*>(&object->transform());
        rect->SetAnchoredPosition(kHome);
        panel = object->AddComponent<PanelControllerScript>();
        panel->pointToHide = kHidden;
        panel->hideSpeed = kSpeed;
        panel->showSpeed = kSpeed;
        object->SetActive(true);
        Messenger<>::AddListener(HELPER_EVENTS::USER_BEGIN_PAINT,
                                 [this] { heard.push_back("USER_BEGIN_PAINT"); });
        Messenger<>::AddListener(HELPER_EVENTS::USER_END_PAINT,
                                 [this] { heard.push_back("USER_END_PAINT"); });
        app->Step();
    }
    // The reset also drops the listeners that capture this fixture, before its members are
    // destroyed.
    void TearDown() override {
        app.reset();
        MessengerInternal::Reset();
    }

    static void Hide() { Messenger<>::Broadcast(PANEL_CONTROL_EVENTS::HIDE_PANEL); }
    static void Show() { Messenger<>::Broadcast(PANEL_CONTROL_EVENTS::SHOW_PANEL); }
    float y() const { return rect->anchoredPosition().y; }
    // Frames until the panel moves, at most limit.
    int FramesUntilItMoves(int limit) {
        const float start = y();
        for (int frame = 1; frame <= limit; ++frame) {
            app->Step();
            if (y() != start) {
                return frame;
            }
        }
        // One more than the limit means no movement, so a caller's upper bound fails: 61 for a
        // limit of 60.
        return limit + 1;
    }

    LogCapture log;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<UiTargets> ui;
    engine::RectTransform* rect = nullptr;
    PanelControllerScript* panel = nullptr;
    std::vector<std::string> heard;
};

TEST_F(PanelControllerScriptTest, HidesAtOnceAndReturnsHalfASecondAfterTheLastMovement) {
    EXPECT_EQ(panel->defaultPos, kHome);
    EXPECT_TRUE(panel->panelShowed);

    Hide();
    EXPECT_FLOAT_EQ(y(), kHome.y + 10) << "the first step is taken in the frame of the stroke";
    EXPECT_FALSE(panel->panelShowed);
    EXPECT_EQ(heard, std::vector<std::string>{"USER_BEGIN_PAINT"});

    // The finger keeps moving for longer than the wait: the panel stays out meanwhile.
    for (int frame = 0; frame < 60; ++frame) {
        // A show in every frame for a whole second keeps restarting the wait, while the hide needs
        // only 29 more steps to arrive.
        Show();
        app->Step();
    }
    EXPECT_EQ(rect->anchoredPosition(), kHidden);

    // Half a second is 30 frames; one frame either way is allowed for rounding.
    const int framesWaited = FramesUntilItMoves(60);
    EXPECT_GE(framesWaited, 29);
    EXPECT_LE(framesWaited, 31);
    EXPECT_LT(y(), kHidden.y);
    EXPECT_FALSE(panel->panelShowed);

    // One of the 30 steps home has been taken already, so 40 frames leave some to spare. The panel
    // counts as shown, and USER_END_PAINT is sent, on arrival and not on departure.
    for (int frame = 0; frame < 40; ++frame) {
        app->Step();
    }
    EXPECT_EQ(rect->anchoredPosition(), kHome);
    EXPECT_TRUE(panel->panelShowed);
    EXPECT_EQ(heard, (std::vector<std::string>{"USER_BEGIN_PAINT", "USER_END_PAINT"}));
}

TEST_F(PanelControllerScriptTest, AShowWhileAtHomeDoesNothing) {
    Show();
    // 60 frames outlast the half-second wait, so a delayed reaction would show up too.
    for (int frame = 0; frame < 60; ++frame) {
        app->Step();
    }
    EXPECT_EQ(rect->anchoredPosition(), kHome);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PanelControllerScriptTest, ANewStrokeSendsThePanelBackOutAtItsOwnSpeed) {
    Hide();
    Show();
    // About 30 frames of waiting and 15 of moving put the panel near y = 350 - 150 = 200, well
    // between both ends.
    for (int frame = 0; frame < 45; ++frame) {
        app->Step();
    }
    ASSERT_LT(y(), kHidden.y);
    ASSERT_GT(y(), kHome.y);

    // If the return were still running, its steps of -10 would cancel the new ones and the sum
    // would not be 20.
    const float before = y();
    Hide();
    app->Step();
    EXPECT_FLOAT_EQ(y(), before + 20) << "one step in the call and one in the frame";
    Hide();
    EXPECT_FLOAT_EQ(y(), before + 30) << "a second hide replaces the first instead of doubling it";
    for (int frame = 0; frame < 60; ++frame) {
        app->Step();
    }
    EXPECT_EQ(rect->anchoredPosition(), kHidden);
    // Three hides give three begins, and no end because the panel never got home.
    EXPECT_EQ(heard, (std::vector<std::string>{"USER_BEGIN_PAINT", "USER_BEGIN_PAINT",
                                               "USER_BEGIN_PAINT"}));
}

TEST_F(PanelControllerScriptTest, AShowThatStartsMovingStopsAHideStillUnderWay) {
    // At 0.1 units a frame the hide would need 3000 frames, so it is still running when the show
    // starts to move at about y = 53. Left running, it would keep pulling the panel away from
    // home.
    panel->hideSpeed = 6;
    Hide();
    Show();
    for (int frame = 0; frame < 120; ++frame) {
        app->Step();
    }
    EXPECT_EQ(rect->anchoredPosition(), kHome);
    EXPECT_TRUE(panel->panelShowed);
}

}  // namespace

}  // namespace game
