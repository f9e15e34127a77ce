/*
 * Plays the first-load animation from its template and checks that it asks for the lobby only once
 * Load() has been called, whether that call comes before or after the animation is ready. The
 * fixture counts LOAD_LOBBY broadcasts in lobbyAsked. Each test pumps the application until
 * ready() holds, then steps fixed frames and watches that counter.
 */
#include "game/scenes/FirstLoadAnimation.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Paths.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/SceneLoaderEvents.h"
#include "support/FramePump.h"

namespace game {

namespace {

using namespace std::chrono_literals;
using engine::GameObject;

class FirstLoadAnimationTest : public testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
        GameObject::Create("Content")->AddComponent<AnimationStorage>();
        FirstLoadAnimation::RegisterTemplate();
        auto* canvas = GameObject::Create<engine::RectTransform>("Canvas");
        auto* object = engine::Templates::Instantiate(
            {FirstLoadAnimation::kAnimation, FirstLoadAnimation::kTemplateBuilder, {}}, canvas);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null animation.
        ASSERT_NE(object, nullptr);
        animation = object->GetComponent<FirstLoadAnimation>();
        Messenger<>::AddListener(SceneLoaderEvents::LOAD_LOBBY, [this] { ++lobbyAsked; });
    }
    void TearDown() override {
        engine::Templates::Unregister(FirstLoadAnimation::kTemplateBuilder);
        // The LOAD_LOBBY listener captures this, so it must not outlive the fixture.
        MessengerInternal::Reset();
    }
    // Frames of a fixed length, as a headless run with --fixed-dt plays them.
    int FramesUntilLobby(int limit) {
        // The counter is read before each step, so 0 means the lobby was asked for before the
        // first step.
        for (int frame = 0; frame < limit; ++frame) {
            if (lobbyAsked > 0) {
                return frame;
            }
            app.Step(0.02);
        }
        return -1;
    }

    engine::Application app;
    FirstLoadAnimation* animation = nullptr;
    int lobbyAsked = 0;
};

TEST_F(FirstLoadAnimationTest, ALoadAskedForBeforeTheControllerArrivesEndsInTheLobby) {
    animation->Load();
    ASSERT_TRUE(PumpUntil(
        app, [&] { return animation->ready(); }, 10s));
    ASSERT_NE(animation->cat->sprite(), nullptr);
    // The intro, then the finish: a little over two seconds of animation.
    const int frames = FramesUntilLobby(400);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(lobbyAsked, 1);
}

TEST_F(FirstLoadAnimationTest, WithoutALoadTheAnimationWaits) {
    ASSERT_TRUE(PumpUntil(
        app, [&] { return animation->ready(); }, 10s));
    // 400 steps of 0.02 s are 8 s, well past the length of the animation, so -1 means it is
    // waiting and not merely slow.
    EXPECT_EQ(FramesUntilLobby(400), -1);
    animation->Load();
    EXPECT_GT(FramesUntilLobby(400), 0);
}

}  // namespace

}  // namespace game
