/*
 * Exercises an object pool end to end: copies are spawned from templates, despawned back under the
 * pool's holder and spawned again, and the tests watch whether the builder ran, where the copy
 * hangs and which callbacks it heard. The fixture registers a builder under the name "Bubble" that
 * counts its runs in `builds` and attaches a component which logs its callbacks into `calls`. Both
 * templates use that builder and differ only in name, so a rising `builds` means a fresh copy and
 * an unchanged one means reuse.
 */
#include "engine/platform/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/platform/IPoolable.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

class PoolRecorder : public Component, public IPoolable {
public:
    explicit PoolRecorder(Calls* calls) : calls_(calls) {}

    void OnSpawn() override { Record("OnSpawn"); }
    void OnDespawn() override { Record("OnDespawn"); }

protected:
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }

private:
    void Record(const std::string& call) {
        // The activity is read while the callback runs, so the log shows the order of the calls
        // and also whether the object was still active in the hierarchy at each one.
        calls_->push_back(call + (gameObject()->activeInHierarchy() ? " active" : " inactive"));
    }
    Calls* calls_;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // The builder captures `this` and touches `builds` and `calls`. That works because `guard_` is
    // declared last and so is constructed after them.
    ObjectPoolTest()
        : guard_("Bubble", [this](const nlohmann::json& parameters, GameObject* parent) {
              ++builds;
              GameObject* object =
                  GameObject::Create(parameters.value("name", std::string("bubble")), parent);
              // A builder's own placement must not leak into what Spawn hands out.
              object->transform().SetLocalPosition({7, 7, 7});
              object->AddComponent<PoolRecorder>(&calls);
              return object;
          }) {
        app.SetFixedFrameTime(1.0 / 60);
    }

    // The recorders write into `calls` until the application's teardown destroys them.
    Calls calls;
    int builds = 0;
    LogCapture log;
    Application app;
    GameObject* holder = GameObject::Create("pool");
    ObjectPool* pool = holder->AddComponent<ObjectPool>();
    GameObject* content = GameObject::Create("content");
    GameObject* container = GameObject::Create("container");
    const Template bubble{"bubble", "Bubble", {{"name", "bubble"}}};
    const Template star{"star", "Bubble", {{"name", "star"}}};

private:
    // Ties the registration to the fixture's lifetime, so a builder holding a dead fixture's
    // `this` cannot stay registered for the next test.
    class BuilderGuard {
    public:
        BuilderGuard(std::string name, Templates::Builder builder) : name_(std::move(name)) {
            Templates::Register(name_, std::move(builder));
        }
        ~BuilderGuard() { Templates::Unregister(name_); }

    private:
        std::string name_;
    };
    // Must remain the last member: members are destroyed in reverse order, so the builder is
    // unregistered before the application, `builds` and `calls` go away.
    BuilderGuard guard_;
};

TEST_F(ObjectPoolTest, DespawnedCopyIsReusedUnderTheNewParentWithAResetTransform) {
    GameObject* first = pool->Spawn(bubble, content);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(first->parent(), content);
    EXPECT_EQ(first->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(pool->activeCount("bubble"), 1);

    first->transform().SetLocalPosition({3, 4, 0});
    first->transform().SetLocalScale({2, 2, 2});
    first->transform().SetLocalRotation(90);
    // Position, scale and rotation were all changed above, so the checks after the next spawn
    // prove that each of them is reset.
    pool->Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), holder);
    EXPECT_EQ(pool->pooledCount("bubble"), 1);
    EXPECT_EQ(pool->activeCount("bubble"), 0);

    GameObject* again = pool->Spawn(bubble, container, Vector3{0, 0, 5});
    EXPECT_EQ(again, first);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(again->parent(), container);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().localPosition(), (Vector3{0, 0, 5}));
    EXPECT_EQ(again->transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(again->transform().localRotation(), 0);
    EXPECT_EQ(pool->pooledCount("bubble"), 0);
    EXPECT_EQ(pool->activeCount("bubble"), 1);
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
}

TEST_F(ObjectPoolTest, CopiesAreKeptPerTemplateName) {
    // Leaves one idle bubble behind. The star cannot use it and is build 2, the next bubble takes
    // it, and the last bubble finds nothing idle and is build 3.
    pool->Despawn(pool->Spawn(bubble, content));
    GameObject* starCopy = pool->Spawn(star, content);
    EXPECT_EQ(builds, 2) << "a star is not served from the bubbles";
    EXPECT_EQ(starCopy->name(), "star");
    pool->Spawn(bubble, content);
    pool->Spawn(bubble, content);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(pool->activeCount("bubble"), 2);
    EXPECT_EQ(pool->activeCount("star"), 1);
    EXPECT_EQ(pool->pooledCount("bubble"), 0);
    EXPECT_EQ(pool->activeCount("unknown"), 0);
}

TEST_F(ObjectPoolTest, DespawnOfNullForeignOrDespawnedObjectOnlyWarns) {
    GameObject* copy = pool->Spawn(bubble, content);
    pool->Despawn(copy);
    GameObject* foreign = GameObject::Create("foreign", content);
    // Drops anything logged during setup, so that the three warnings below belong to the three
    // calls in the loop.
    log.Clear();

    // The cast gives all three entries the type GameObject*. A bare nullptr would stop the
    // compiler from deducing one element type for the list.
    for (GameObject* object : {static_cast<GameObject*>(nullptr), foreign, copy}) {
        pool->Despawn(object);
    }
    EXPECT_EQ(log.Count(LogType::WARNING), 3u);
    EXPECT_TRUE(foreign->activeSelf());
    EXPECT_EQ(foreign->parent(), content);
    EXPECT_EQ(pool->pooledCount("bubble"), 1);
    EXPECT_EQ(pool->activeCount("bubble"), 0);
}

TEST_F(ObjectPoolTest, CopiesDestroyedElsewhereAreForgotten) {
    Ref<GameObject> inContainer(pool->Spawn(bubble, container));
    Ref<GameObject> survivor(pool->Spawn(bubble, content));
    GameObject* idle = pool->Spawn(bubble, content);
    pool->Despawn(idle);
    // The container dies with the copy still in it, and someone tears down the idle copy.
    Object::Destroy(container);
    // Unlike the container, which is handed to Destroy and checked only after the application has
    // stepped, the idle copy is destroyed on the spot.
    idle->DestroyNow();
    app.Step();
    ASSERT_FALSE(inContainer);

    // Of the three copies, one died with the container and one died idle, which leaves only the
    // survivor active and nothing to reuse. The next spawn therefore has to be build 4.
    EXPECT_EQ(pool->activeCount("bubble"), 1);
    EXPECT_EQ(pool->pooledCount("bubble"), 0);
    GameObject* fresh = pool->Spawn(bubble, content);
    EXPECT_EQ(builds, 4);
    pool->Despawn(survivor.Get());
    pool->Despawn(fresh);
    EXPECT_EQ(pool->pooledCount("bubble"), 2);
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
}

TEST_F(ObjectPoolTest, PoolableComponentsHearSpawnAndDespawnWhileActive) {
    GameObject* copy = pool->Spawn(bubble, content);
    pool->Despawn(copy);
    pool->Spawn(bubble, container);
    // OnDespawn comes before the deactivation and still sees an active object, while OnDisable
    // comes after it. On reuse OnEnable precedes OnSpawn, just as for a new copy.
    EXPECT_EQ(calls, (Calls{"OnEnable active", "OnSpawn active", "OnDespawn active",
                            "OnDisable inactive", "OnEnable active", "OnSpawn active"}));
}

TEST_F(ObjectPoolTest, ClearDestroysIdleCopiesAndKeepsTrackOfSpawnedOnes) {
    Ref<GameObject> idle(pool->Spawn(bubble, content));
    GameObject* out = pool->Spawn(bubble, content);
    pool->Despawn(idle.Get());

    pool->Clear();
    EXPECT_FALSE(idle);
    EXPECT_EQ(pool->pooledCount("bubble"), 0);
    EXPECT_EQ(pool->activeCount("bubble"), 1);
    // This copy was handed out before Clear. Its return must still be recognised, so it is pooled
    // and not treated as a foreign object.
    pool->Despawn(out);
    EXPECT_EQ(pool->pooledCount("bubble"), 1);
}

TEST_F(ObjectPoolTest, RemovingThePoolDestroysItsIdleCopies) {
    Ref<GameObject> idle(pool->Spawn(bubble, content));
    pool->Despawn(idle.Get());
    // The `pool` pointer dangles from here on, so the checks use only the weak reference and the
    // holder, under which idle copies are parked.
    holder->DestroyComponentNow(pool);
    EXPECT_FALSE(idle);
    EXPECT_TRUE(holder->children().empty());
}

TEST_F(ObjectPoolTest, ATemplateThatCannotBeBuiltSpawnsNothing) {
    // No builder has this name. The failure has to leave neither an active count for "ghost" nor a
    // half-made child under the parent.
    EXPECT_EQ(pool->Spawn({"ghost", "NoSuchBuilder", {}}, content), nullptr);
    EXPECT_EQ(log.Count(LogType::ERROR), 1u);
    EXPECT_EQ(pool->activeCount("ghost"), 0);
    EXPECT_TRUE(content->children().empty());
}

}  // namespace
}  // namespace engine
