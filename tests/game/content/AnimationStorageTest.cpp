/*
 * Checks that animations are loaded by name, with the callback arriving some frames later the
 * first time and inside the call once the data is there. The fixture points the package folder at
 * the test package, then adds the storage to a game object. The tests send Get requests and step
 * the app with PumpUntil, for up to ten seconds, until a callback has filled a local variable.
 */
#include "game/content/AnimationStorage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"

namespace game {

namespace {

using namespace std::chrono_literals;
using engine::GameObject;

class AnimationStorageTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
        auto* object = GameObject::Create("Content");
        storage = object->AddComponent<AnimationStorage>();
    }

    engine::Application app;
    AnimationStorage* storage = nullptr;
};

TEST_F(AnimationStorageTest, GivesAnAnimationsDataAndSpritesOnceReadAndAtOnceAfter) {
    std::shared_ptr<const Animation> first;
    storage->Get(
        "first_load", [&](auto a) { first = a; }, nullptr);
    ASSERT_TRUE(PumpUntil(
        app, [&] { return first != nullptr; }, 10s));
    EXPECT_NE(first->data.find("\"LOAD\""), std::string::npos);
    ASSERT_NE(first->Sprite("first_load_cat"), nullptr);
    EXPECT_EQ(first->Resolver()("first_load_books"), first->Sprite("first_load_books"));
    EXPECT_EQ(first->Sprite("no_such_sprite"), nullptr);

    std::shared_ptr<const Animation> again;
    // No frame is pumped between this request and the check below, so the callback has to run
    // inside Get itself.
    storage->Get(
        "first_load", [&](auto a) { again = a; }, nullptr);
    EXPECT_EQ(again, first);
}

TEST_F(AnimationStorageTest, AMissingAnimationGivesNoneAndAGoneOwnerHearsNothing) {
    LogCapture log;
    bool answered = false;
    // Starts out non-null so that the later check for null proves the callback overwrote it.
    std::shared_ptr<const Animation> missing = std::make_shared<Animation>();
    storage->Get(
        "no_such_animation",
        [&](auto a) {
            answered = true;
            missing = a;
        },
        nullptr);
    auto* owner = GameObject::Create("Owner");
    bool ownerHeard = false;
    storage->Get(
        "helper", [&](auto) { ownerHeard = true; }, owner);
    GameObject::Destroy(owner);
    ASSERT_TRUE(PumpUntil(
        app, [&] { return answered; }, 10s));
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR,
                             "The animations bundle has no animation no_such_animation"));
    // Asking for the same animation again, now without an owner, gives the dropped request time to
    // finish before ownerHeard is checked.
    std::shared_ptr<const Animation> helper;
    storage->Get(
        "helper", [&](auto a) { helper = a; }, nullptr);
    ASSERT_TRUE(PumpUntil(
        app, [&] { return helper != nullptr; }, 10s));
    EXPECT_FALSE(ownerHeard);
}

}  // namespace

}  // namespace game
