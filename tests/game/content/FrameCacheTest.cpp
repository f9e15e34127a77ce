/*
 * Checks how FrameCache stores textures by book, announces them and turns them into sprites for
 * icon views. Textures go in through SetAsset; a view asks through GetFrameTexture and is either
 * served at once or waits until a later application step finds its texture. The fixture records
 * both outgoing signals: the FRAME_LOADED keys in loaded, and the callback for the last served
 * view in allSet.
 */
#include "game/content/FrameCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/FrameEvents.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using engine::LogType;

// The frame cache on its own: without a configuration its own requests wait, so the test
// hands it the frames.
class FrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listeners live in global state. The one added below captures this fixture, so TearDown
        // resets again; otherwise a later broadcast would write into a destroyed object.
        MessengerInternal::Reset();
        Messenger<std::string>::AddListener(
            FRAME_EVENTS::FRAME_LOADED, [this](const std::string& key) { loaded.push_back(key); });
        cache = engine::GameObject::Create("Frames")->AddComponent<FrameCache>();
        cache->onAllWaitingFramesSet = [this] { ++allSet; };
    }
    void TearDown() override { MessengerInternal::Reset(); }

    static std::shared_ptr<engine::Texture> Frame(const std::string& name) {
        return std::make_shared<engine::Texture>(name, 8, 6);
    }
    static std::shared_ptr<IconPageView> View(const std::string& id) {
        return std::make_shared<IconPageView>(IconPageView{id, nullptr, nullptr, nullptr});
    }

    engine::Application app;
    LogCapture log;
    FrameCache* cache = nullptr;
    std::vector<std::string> loaded;
    int allSet = 0;
};

TEST_F(FrameCacheTest, FramesAreKeptUnderTheBooksTheirNamesContain) {
    EXPECT_EQ(FrameCache::Instance, cache);
    auto music = Frame("music_frame");
    // The stored key and the announced one are the book, "music", not the asset name
    // "icons#music_frame". The comics texture is neither stored nor announced.
    cache->SetAsset(music, "icons#music_frame");
    cache->SetAsset(Frame("comics_frame"), "icons#comics_frame");
    cache->SetAsset(nullptr, "icons#monster_frame");
    EXPECT_EQ(loaded, (std::vector<std::string>{"music"}));
    ASSERT_EQ(cache->frames.size(), 1u);
    EXPECT_EQ(cache->frames["music"], music);
    EXPECT_EQ(log.Count(LogType::WARNING), 1u) << "the missing texture";

    auto newer = Frame("music_frame");
    // A second texture for a known book replaces the first and is announced again, so loaded grows
    // from one entry to two.
    cache->SetAsset(newer, "icons#music_frame");
    EXPECT_EQ(cache->frames["music"], newer);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(FrameCacheTest, KnownFrameIsSetAtOnce) {
    cache->SetAsset(Frame("music_frame"), "icons#music_frame");
    auto view = View("3_music");
    // The view id "3_music" belongs to the book "music". The sprite covers the whole 8x6 texture
    // with its pivot in the middle.
    cache->GetFrameTexture("music", view);
    ASSERT_TRUE(view->frame);
    EXPECT_EQ(view->frame->texture(), cache->frames["music"]);
    EXPECT_EQ(view->frame->rect(), (engine::PixelRect{0, 0, 8, 6}));
    EXPECT_EQ(view->frame->pivot(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(cache->waiter, 0);
    EXPECT_EQ(allSet, 0) << "nobody waited";
}

TEST_F(FrameCacheTest, WaitingViewsGetTheirFrameLaterAndTheLastOneTellsSo) {
    auto first = View("1_music");
    auto second = View("1_monster");
    auto dropped = View("2_monster");
    cache->GetFrameTexture("music", first);
    cache->GetFrameTexture("monster", second);
    cache->GetFrameTexture("monster", dropped);
    EXPECT_EQ(cache->waiter, 3);
    // Gives up the test's reference while the request still waits. The request stays counted: the
    // music frame brings waiter from 3 to 2, and the monster frame then brings it from 2 to 0.
    dropped.reset();
    app.Step(0.02);
    EXPECT_FALSE(first->frame);

    cache->SetAsset(Frame("music_frame"), "icons#music_frame");
    app.Step(0.02);
    EXPECT_TRUE(first->frame);
    EXPECT_FALSE(second->frame);
    EXPECT_EQ(cache->waiter, 2);
    EXPECT_EQ(allSet, 0);

    cache->SetAsset(Frame("monster_frame"), "icons#monster_frame");
    app.Step(0.02);
    EXPECT_TRUE(second->frame);
    EXPECT_EQ(cache->waiter, 0) << "a view dropped meanwhile still counts as served";
    EXPECT_EQ(allSet, 1);
}

}  // namespace

}  // namespace game
