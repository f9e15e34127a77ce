/*
 * Tests the spawner that scatters stars around the helper, and the life of a single star. The
 * spawner activates stars from a fixed pool, each star then fades and falls by itself, and its
 * STAR_DISABLED broadcast lets the spawner take it back. The tests step the application by 1/60 s
 * at a time, so lifetimes and distances can be checked in frames and pixels. The template has to
 * be registered before a spawner or a star is made from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AnimationStorage.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/HelperStarAnimEvents.h"
#include "game/helper/HelperStarAnimationController.h"
#include "game/helper/StarAnimation.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"

namespace game {

namespace {

using namespace std::chrono_literals;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60;

class HelperStarTest : public testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
        StarAnimation::RegisterTemplate();
        // The spawn points are random, so a fixed seed makes each test see the same ones in every
        // run.
        engine::Random::Seed(5);
    }
    void TearDown() override {
        // The spawners' registrations end with their objects, before the bus is cleared.
        app.reset();
        engine::Templates::Unregister(StarAnimation::kTemplateBuilder);
        MessengerInternal::Reset();
    }

    GameObject* AddCanvas(float scale) {
        GameObject* object = GameObject::Create<engine::RectTransform>("Canvas");
        object->AddComponent<engine::Canvas>()->SetScaleFactor(scale);
        return object;
    }
    HelperStarAnimationController* AddSpawner(GameObject* parent, StarAnimData params) {
        GameObject* object = GameObject::Create<engine::RectTransform>("Stars", parent);
        // The template and the parameters must be in place before the spawner wakes, so the object
        // is activated last.
        object->SetActive(false);
        auto* spawner = object->AddComponent<HelperStarAnimationController>();
        spawner->starTemplate = StarAnimation::StarTemplate();
        spawner->starsAnimParams = params;
        object->transform().SetPosition({500, 400, 0});
        object->SetActive(true);
        return spawner;
    }
    // Pooled stars remain children of the spawner, so a living star is told from a waiting one by
    // its active flag alone.
    static std::vector<GameObject*> Alive(const HelperStarAnimationController* spawner) {
        std::vector<GameObject*> alive;
        for (const auto& child : spawner->gameObject()->children()) {
            if (child->activeSelf()) {
                alive.push_back(child.get());
            }
        }
        return alive;
    }
    static float Alpha(GameObject* star) {
        return star->GetComponent<StarAnimation>()->starImg->color().a;
    }

    std::optional<engine::Application> app{std::in_place};
};

TEST_F(HelperStarTest, AtMostStarCountAreAliveAndTheNextSpawnWaitsForOneToComeBack) {
    GameObject* canvas = AddCanvas(2);
    HelperStarAnimationController* spawner = AddSpawner(canvas, {3, 0.05f, 90});
    app->Step(kFrame);
    // The whole pool is made up front: after one frame there are already three children, whether
    // or not they have been shown.
    ASSERT_EQ(spawner->gameObject()->children().size(), 3u);
    int spawns = 0;
    int firstReturn = -1;
    int fourthSpawn = -1;
    std::vector<GameObject*> before;
    for (int frame = 0; frame < 600; ++frame) {
        const std::vector<GameObject*> alive = Alive(spawner);
        ASSERT_LE(alive.size(), 3u) << frame;
        for (GameObject* star : alive) {
            // A star that was alive in the previous frame is not a new spawn. One that went back
            // to the pool is missing from that list, so it counts again when it returns.
            if (std::find(before.begin(), before.end(), star) != before.end()) {
                continue;
            }
            ++spawns;
            // The pool holds three stars, so the fourth spawn is the first that has to reuse one.
            if (spawns == 4) {
                fourthSpawn = frame;
            }
            // Inside the circle of radius 90 x 2 whose centre is half a radius above the
            // spawner; the star has fallen one pixel in the frame it appeared.
            const engine::Vector3 p = star->transform().position();
            const engine::Vector3 centre = spawner->transform().position();
            // Adding 1 to y undoes the first frame's fall. With the spawner at y 400 the centre is
            // at 490, so stars may appear from 310 up to 670.
            EXPECT_LE(std::hypot(p.x - centre.x, p.y + 1 - (centre.y + 90)), 180.0f + 0.01f);
        }
        if (firstReturn < 0 && alive.size() < before.size()) {
            firstReturn = frame;
        }
        before = alive;
        app->Step(kFrame);
    }
    // More than six spawns from three stars means that at least one star has come round three
    // times.
    EXPECT_GT(spawns, 6);
    ASSERT_GE(firstReturn, 0);
    EXPECT_GE(fourthSpawn, firstReturn);
}

TEST_F(HelperStarTest, DontSpawnStarsLetsTheLivingStarsFinishAndSpawnStarsResumes) {
    HelperStarAnimationController* spawner = AddSpawner(AddCanvas(1), {4, 0.2f, 90});
    PumpUntil(*app, [&] { return Alive(spawner).size() == 2; });
    Messenger<>::Broadcast(HELPER_STAR_ANIM_EVENT::DONT_SPAWN_STARS);
    EXPECT_FALSE(spawner->canSpawnStars);
    const std::vector<GameObject*> alive = Alive(spawner);
    const float y = alive[0]->transform().position().y;
    for (int frame = 0; frame < 10; ++frame) {
        app->Step(kFrame);
    }
    // Comparing the lists shows that the same two stars live on, with none added, replaced or cut
    // short.
    EXPECT_EQ(Alive(spawner), alive);
    EXPECT_FLOAT_EQ(alive[0]->transform().position().y, y - 10);
    // A star lives a little over two seconds at 60 frames a second.
    for (int frame = 0; frame < 300; ++frame) {
        app->Step(kFrame);
        ASSERT_LE(Alive(spawner).size(), 2u);
    }
    EXPECT_TRUE(Alive(spawner).empty());
    // All four are back in the pool, so the pause has lost none of them.
    EXPECT_EQ(spawner->starsPool.size(), 4u);

    Messenger<>::Broadcast(HELPER_STAR_ANIM_EVENT::SPAWN_STARS);
    app->Step(kFrame);
    // Spawning goes on with a single star; those left out during the pause are not made up for at
    // once.
    EXPECT_EQ(Alive(spawner).size(), 1u);
}

TEST_F(HelperStarTest, AStarFadesInAndOutAndEveryActivationStartsFromNothing) {
    // The storage supplies the sprite that the end of this test waits for.
    GameObject::Create("Content")->AddComponent<AnimationStorage>();
    GameObject* star = engine::Templates::Instantiate(StarAnimation::StarTemplate(), AddCanvas(1));
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->activeSelf());
    std::vector<GameObject*> disabled;
    // There is no spawner in this test, so the listener takes its part: it records the star and
    // deactivates it.
    Messenger<GameObject*>::AddListener(HELPER_STAR_ANIM_EVENT::STAR_DISABLED,
                                        [&](GameObject* const& which) {
                                            disabled.push_back(which);
                                            which->SetActive(false);
                                        });
    const float firstStep = 2 * static_cast<float>(kFrame);
    app->Step(kFrame);
    star->SetActive(true);
    EXPECT_FALSE(star->GetComponent<StarAnimation>()->starImg->raycastTarget());
    // Activation itself applies the first fade step, 2/60 or about 0.033, before any further frame
    // has run.
    EXPECT_NEAR(Alpha(star), firstStep, 1e-5);
    for (int frame = 0; frame < 30; ++frame) {
        app->Step(kFrame);
    }
    ASSERT_GT(Alpha(star), 0.5f);
    // Taken away halfway through its fade-in, as a deactivated helper takes its stars.
    star->SetActive(false);
    // The star is now more than half visible, so if the next activation kept its old alpha, the
    // first check in the loop would fail.
    app->Step(kFrame);
    for (int life = 0; life < 2; ++life) {
        star->SetActive(true);
        EXPECT_NEAR(Alpha(star), firstStep, 1e-5) << life;
        const float startY = star->transform().position().y;
        float peak = 0;
        int frames = 0;
        // The frame limit ends the loop if the star never reports its end; the check after it then
        // fails instead of the test hanging.
        while (disabled.size() == static_cast<size_t>(life) && frames < 400) {
            app->Step(kFrame);
            peak = std::max(peak, Alpha(star));
            ++frames;
        }
        ASSERT_EQ(disabled.size(), static_cast<size_t>(life + 1));
        EXPECT_EQ(disabled.back(), star);
        EXPECT_EQ(Alpha(star), 0.0f);
        EXPECT_EQ(peak, 1.0f);
        // About 68 frames each way at 60 frames a second, a pixel down in each but the last,
        // whose fade-out ends the star before it falls.
        EXPECT_NEAR(frames, 137, 3);
        // A life of 137 frames, for instance, lowers the star by 136 pixels.
        EXPECT_FLOAT_EQ(star->transform().position().y, startY - static_cast<float>(frames - 1));
        app->Step(kFrame);
    }
    // The sprite may arrive well after the star is in use, so it is awaited last; the fades and
    // falls above do not depend on it.
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return star->GetComponent<engine::Image>()->sprite() != nullptr; }, 10s));
    EXPECT_EQ(star->GetComponent<engine::Image>()->sprite()->name(), StarAnimation::kSprite);
}

TEST_F(HelperStarTest, WithoutACanvasNoStarIsSpawned) {
    LogCapture log;
    // The null parent leaves the spawner with no canvas above it.
    HelperStarAnimationController* spawner = AddSpawner(nullptr, {3, 0.1f, 90});
    for (int frame = 0; frame < 30; ++frame) {
        app->Step(kFrame);
    }
    EXPECT_TRUE(Alive(spawner).empty());
    // One warning has to do for all thirty frames, not one for each.
    EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);
}

TEST_F(HelperStarTest, OnlyTheSpawnersOwnLivingStarsGoBackToItsPool) {
    HelperStarAnimationController* spawner = AddSpawner(AddCanvas(1), {2, 5, 90});
    app->Step(kFrame);
    ASSERT_EQ(Alive(spawner).size(), 1u);
    // One of the two stars is alive, so the front of the pool is the one still waiting.
    GameObject* queued = spawner->starsPool.front().Get();
    GameObject* stranger = GameObject::Create<engine::RectTransform>("Star");
    // Each of these must be ignored: a star already in the pool would be queued twice, the
    // stranger belongs to no spawner, and null is no star at all.
    for (GameObject* star : {queued, stranger, static_cast<GameObject*>(nullptr)}) {
        Messenger<GameObject*>::Broadcast(HELPER_STAR_ANIM_EVENT::STAR_DISABLED, star);
    }
    EXPECT_EQ(spawner->starsPool.size(), 1u);
    EXPECT_TRUE(stranger->activeSelf());
}

}  // namespace

}  // namespace game
