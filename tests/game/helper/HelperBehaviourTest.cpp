#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/platform/DeviceInfo.h"
#include "game/events/HelperStarAnimEvents.h"
#include "tests/game/helper/HelperFixture.h"

namespace game {

namespace {

class HelperBehaviourTest : public HelperFixture {};

TEST_F(HelperBehaviourTest, RestsAtTheCalmPositionAndFallsAsleepAfterCalmTime) {
    manager->CreateHelper();
    HelperControllerScript* helper = manager->helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_FALSE(manager->helperGO()->activeSelf()) << "parked until a scene gives a strategy";
    EXPECT_EQ(helper->Position().x, HelperControllerScript::kParkingPosition.x);

    Init(HELPER_STRATEGY::LOBBY, kCalm);
    EXPECT_TRUE(manager->helperGO()->activeSelf());
    EXPECT_EQ(State(), "Moving");
    Frames(3);
    EXPECT_TRUE(manager->IsHelperOnCalmPosition());
    EXPECT_EQ(State(), "Waiting");
    Seconds(kCalmTime - 0.1f);
    EXPECT_FALSE(manager->IsHelperSleep());
    Seconds(0.2f);
    EXPECT_TRUE(manager->IsHelperSleep());
    EXPECT_EQ(State(), "Sleep");
    Seconds(10);
    EXPECT_TRUE(manager->IsHelperSleep()) << "no timer wakes a sleeping helper";
}

TEST_F(HelperBehaviourTest, ATapJumpsInsideTheScreenThenTheHelperCalmsDownAgain) {
    engine::Random::Seed(7);
    HelperControllerScript* helper = LobbyHelper();
    for (int jump = 0; jump < 5; ++jump) {
        TapHelper();
        EXPECT_EQ(State(), "Moving") << jump;
        // Taps while it moves do nothing: it lands where the first one sent it.
        TapHelper();
        Frames(4);
        const engine::Vector2 spot = helper->Position();
        EXPECT_GE(spot.x, 80);
        EXPECT_LE(spot.x, engine::DeviceInfo::kDefaultScreenWidth - 80);
        EXPECT_GE(spot.y, 80);
        EXPECT_LE(spot.y, engine::DeviceInfo::kDefaultScreenHeight - 80);
        EXPECT_FALSE(manager->IsHelperOnCalmPosition());
        EXPECT_EQ(State(), "Waiting");
        Seconds(kDowntime + 0.1f);
        Frames(3);
        EXPECT_TRUE(manager->IsHelperOnCalmPosition()) << jump;
    }
    Seconds(kCalmTime + 0.1f);
    EXPECT_TRUE(manager->IsHelperSleep());
    TapHelper();
    EXPECT_FALSE(manager->IsHelperSleep()) << "a tap wakes it";
}

TEST_F(HelperBehaviourTest, OnlyTheLastOfQuickBookChangesCountsASecondAfterIt) {
    HelperControllerScript* helper = LobbyHelper();
    Seconds(kCalmTime + 0.1f);
    ASSERT_TRUE(manager->IsHelperSleep());
    for (int i = 0; i < 4; ++i) {
        Messenger<>::Broadcast(HELPER_EVENTS::USER_CHANGE_CATALOG);
        Seconds(0.5f);
    }
    EXPECT_TRUE(manager->IsHelperSleep()) << "changes closer than a second apart wait";
    Seconds(0.6f);
    EXPECT_FALSE(manager->IsHelperSleep()) << "woken in place";
    EXPECT_TRUE(manager->IsHelperOnCalmPosition());
    EXPECT_EQ(State(), "Waiting");
    Seconds(kCalmTime + 0.1f);
    EXPECT_TRUE(manager->IsHelperSleep()) << "and asleep again calmTime later";

    // Away from its calm place, it goes back there.
    TapHelper();
    Frames(4);
    ASSERT_FALSE(manager->IsHelperOnCalmPosition());
    Messenger<>::Broadcast(HELPER_EVENTS::USER_CHANGE_CATALOG);
    Seconds(1.1f);
    Frames(3);
    EXPECT_TRUE(manager->IsHelperOnCalmPosition());
    EXPECT_NE(helper, nullptr);
}

TEST_F(HelperBehaviourTest, VanishesWhileTheChildPaintsAndReturnsAfter) {
    int noStars = 0;
    int stars = 0;
    Messenger<>::AddListener(HELPER_STAR_ANIM_EVENT::DONT_SPAWN_STARS,
                             Messenger<>::Handler([&] { ++noStars; }));
    Messenger<>::AddListener(HELPER_STAR_ANIM_EVENT::SPAWN_STARS,
                             Messenger<>::Handler([&] { ++stars; }));
    LobbyHelper();
    Messenger<>::Broadcast(HELPER_EVENTS::USER_END_PAINT);
    EXPECT_EQ(stars, 0) << "an end without a begin does nothing";
    EXPECT_EQ(State(), "Waiting");

    Messenger<>::Broadcast(HELPER_EVENTS::USER_BEGIN_PAINT);
    Messenger<>::Broadcast(HELPER_EVENTS::USER_BEGIN_PAINT);
    EXPECT_EQ(noStars, 1) << "two begins count as one";
    EXPECT_TRUE(manager->IsHelperHidden());
    EXPECT_EQ(State(), "Vanished");
    TapHelper();
    Seconds(kCalmTime + kDowntime + 1);
    EXPECT_EQ(State(), "Vanished") << "no tap or timer brings it back while painting";
    EXPECT_FALSE(manager->IsHelperSleep());

    Messenger<>::Broadcast(HELPER_EVENTS::USER_END_PAINT);
    EXPECT_EQ(stars, 1);
    EXPECT_FALSE(manager->IsHelperHidden());
    Frames(2);
    EXPECT_EQ(State(), "Waiting") << "emerged where it vanished";
    EXPECT_TRUE(manager->IsHelperOnCalmPosition());
    Seconds(kDowntime + 0.1f);
    Frames(3);
    Seconds(kCalmTime + 0.1f);
    EXPECT_TRUE(manager->IsHelperSleep());
}

TEST_F(HelperBehaviourTest, PaintingThatEndsWhileTheHelperIsParkedSendsItToItsCalmPlace) {
    manager->CreateHelper();
    Init(HELPER_STRATEGY::LOBBY, kCalm);
    // The child begins to paint before the first move has left the parking spot.
    manager->UserBeginPainting();
    Frames(5);
    ASSERT_TRUE(manager->helper()->IsHelperOutOfCanvas());
    Messenger<>::Broadcast(HELPER_EVENTS::USER_END_PAINT);
    Frames(3);
    EXPECT_TRUE(manager->IsHelperOnCalmPosition());
}

TEST_F(HelperBehaviourTest, JoyLaughsThenSleepsCalmTimeLater) {
    LobbyHelper();
    Seconds(kCalmTime + 0.1f);
    manager->HelperJoy();
    EXPECT_FALSE(manager->IsHelperSleep());
    EXPECT_TRUE(manager->helper()->IsTutorJoyActInColoringScene());
    Frames(2);
    Seconds(kCalmTime - 0.1f);
    EXPECT_FALSE(manager->IsHelperSleep());
    Seconds(0.2f);
    EXPECT_TRUE(manager->IsHelperSleep());
}

TEST_F(HelperBehaviourTest, TheCalmPositionIgnoresFractions) {
    HelperControllerScript* helper = LobbyHelper();
    struct Case {
        engine::Vector2 at;
        bool on;
    };
    // The calm position is (300.4, 200.7).
    const Case cases[] = {{{300.9f, 200.1f}, true},
                          {{300.0f, 200.99f}, true},
                          {{301.0f, 200.7f}, false},
                          {{300.4f, 199.9f}, false}};
    for (const Case& c : cases) {
        helper->transform().SetPosition({c.at.x, c.at.y, 0});
        EXPECT_EQ(helper->IsHelperOnCalmPosition(), c.on) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(HelperBehaviourTest, AResizedScreenKeepsTheHelperOnIt) {
    HelperControllerScript* helper = LobbyHelper();
    helper->transform().SetPosition({1900, 1400, 0});
    engine::DeviceInfo::SetScreen(1024, 768);
    Frames(2);
    const engine::Vector2 at = helper->Position();
    EXPECT_LE(at.x, 1024 - 80);
    EXPECT_LE(at.y, 768 - 80);
    EXPECT_GE(at.x, 80);
    // Its calm place moved along: the book it stood by moved the same way.
    TapHelper();
    Frames(4);
    Seconds(kDowntime + 0.1f);
    Frames(3);
    const engine::Vector2 calm = helper->Position();
    EXPECT_NEAR(calm.x, kCalm.x / 2, 1);
    EXPECT_NEAR(calm.y, kCalm.y / 2, 1);
}

TEST_F(HelperBehaviourTest, WithoutCanvasDataOrTemplateTheSceneGoesOnWithoutHelper) {
    // No record for the coloring scene: the strategy change is abandoned with one error.
    manager->CreateHelper();
    Init(HELPER_STRATEGY::COLORING_INSIDE, kCalm);
    EXPECT_FALSE(manager->helperGO()->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR,
                             "For that strategy=COLORING_INSIDE isn't contains a helper data!"));
    manager->DestroyHelper();
    Frames(1);

    manager->helperTemplate = engine::Template{"Missing", "Missing", {}};
    manager->CreateHelper();
    manager->CreateHelper();
    EXPECT_EQ(manager->helper(), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogType::ERROR, "No helper can be made"), 1u);

    engine::GameObject::Destroy(ui->canvas);
    Frames(1);
    manager->helperTemplate = engine::Template{kTemplate, kTemplate, {}};
    manager->CreateHelper();
    EXPECT_EQ(manager->helper(), nullptr);
    manager->ClickOnHelperAction();
    manager->HelperJoy();
    manager->UserBeginPainting();
    EXPECT_FALSE(manager->IsHelperHidden());
    EXPECT_FALSE(manager->IsHelperSleep());
    EXPECT_EQ(manager->GetHelpersRect().width, 0);
}

TEST_F(HelperBehaviourTest, EveryStrategyChangeUsesTheDefaultActionWithAWarning) {
    LobbyHelper();
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "Strategy=LOBBY is not contains in a strategies cache! return a "
                             "default strategy action."));
    Init(HELPER_STRATEGY::CATALOG, {500, 400});
    Frames(3);
    EXPECT_TRUE(manager->IsHelperOnCalmPosition());
    EXPECT_EQ(manager->helper()->Position().x, 500);
}

}  // namespace

}  // namespace game
