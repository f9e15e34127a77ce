/*
 * Checks that a requested scene is built on the next frame, replaces the previous one, and spares
 * objects marked as persistent. A listener records each load together with whether the scene's
 * object could already be found, which shows that building comes before the notification.
 */
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {

TEST(SceneManagerTest, LoadReplacesActiveSceneNextFrameAndKeepsPersistentObjects) {
    Application app;
    app.scenes().Register(0, "Start", [](Scene&) { GameObject::Create("startObject"); });
    app.scenes().Register(1, "Lobby", [](Scene&) { GameObject::Create("lobbyObject"); });
    std::vector<std::string> loaded;
    int id = app.scenes().AddSceneLoadedListener([&](Scene& s) {
        loaded.push_back(s.name() + ":" + std::to_string(s.buildIndex()) +
                         (GameObject::Find(s.name() == "Start" ? "startObject" : "lobbyObject")
                              ? ":built"
                              : ":empty"));
    });

    ASSERT_TRUE(app.scenes().LoadScene(0));
    // LoadScene only queues the request; the builder and the listener run in the next step.
    EXPECT_TRUE(loaded.empty());
    app.Step(0.02);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start:0:built"}));

    auto* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // References are used because they read null once the object is destroyed, whereas a plain
    // pointer would dangle.
    Ref<GameObject> start(GameObject::Find("startObject"));
    Ref<GameObject> keep(keeper);

    ASSERT_TRUE(app.scenes().LoadScene("Lobby"));
    app.Step(0.02);
    EXPECT_EQ(loaded.back(), "Lobby:1:built");
    EXPECT_FALSE(start);
    EXPECT_TRUE(keep);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    // The listener captures the local list by reference, and that list is destroyed before the
    // application is, so the listener must not outlive the test body.
    app.scenes().RemoveSceneLoadedListener(id);
}

TEST(SceneManagerTest, UnknownSceneIsRefused) {
    Application app;
    EXPECT_FALSE(app.scenes().LoadScene(7));
    EXPECT_FALSE(app.scenes().LoadScene("Nowhere"));
    // A refused request leaves nothing queued for the next frame.
    EXPECT_FALSE(app.scenes().loadPending());
}

}  // namespace
}  // namespace engine
