/*
 * Pins down the order in which components hear their lifecycle calls, and how activity,
 * destruction, lookup and transforms follow the object hierarchy. Recorder components append a
 * tagged entry per callback to one shared list, so a test can compare the exact sequence across
 * several objects. Some calls act at once, such as adding a component or switching an object's
 * active flag. Start, updates and destruction wait for the application to step a frame.
 */
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Shared by the recorders so that the order between different objects is visible too. It outlives
// a single test, which is why the fixture clears it first.
std::vector<std::string> calls;

// Logs its tag and the callback's name for each lifecycle call, so "p.OnEnable" is the enabling of
// the recorder tagged p.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Awake() override { calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls.push_back(tag_ + ".Start"); }
    void Update() override { calls.push_back(tag_ + ".Update"); }
    void LateUpdate() override { calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Application app;
};

using Calls = std::vector<std::string>;

TEST_F(GameObjectTest, LifecycleRunsInOrderAcrossFrames) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable have already run inside AddComponent, before any frame.
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable"}));
    app.Step(0.02);
    // The second step shows that Start is not repeated while the updates are.
    app.Step(0.02);
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                            "a.Update", "a.LateUpdate"}));
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destroy is deferred to the end of the frame";
    app.Step(0.02);
    // An object marked for destruction still gets the updates of its last frame. Only after them
    // come OnDisable and OnDestroy.
    EXPECT_EQ(calls, (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(GameObjectTest, InactiveObjectWakesOnlyWhenActivated) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    // Added while the object is inactive, so even Awake is held back, and stepping a frame does
    // not change that.
    go->AddComponent<Recorder>("a");
    app.Step(0.02);
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    // Both calls come from SetActive itself, with no step in between.
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable"}));
}

TEST_F(GameObjectTest, ActiveFlagCascadesToChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    auto* grandchild = GameObject::Create("g", child);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    grandchild->AddComponent<Recorder>("g");
    calls.clear();

    parent->SetActive(false);
    // Disabling runs from the deepest object up to the parent. Enabling, further down, runs the
    // other way, parent before child.
    EXPECT_EQ(calls, (Calls{"g.OnDisable", "c.OnDisable", "p.OnDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // The grandchild's own flag is untouched; only its effective state follows the ancestor. That
    // is how it can come back without being activated itself.
    EXPECT_TRUE(grandchild->activeSelf());

    calls.clear();
    // The child is already inactive through its parent, so clearing its own flag adds no second
    // OnDisable. The list below would show one.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"p.OnEnable"})) << "an inactive child keeps its subtree inactive";
    calls.clear();
    child->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(GameObjectTest, DestroyRunsChildrenFirstAndRefsReadNull) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    parent->AddComponent<Recorder>("p");
    auto* recorder = child->AddComponent<Recorder>("c");
    Ref<GameObject> childRef(child);
    Ref<Recorder> recorderRef(recorder);
    calls.clear();

    Object::Destroy(parent);
    // Destroy has only marked the parent at this point, so references to its subtree stay valid
    // until the frame ends.
    EXPECT_TRUE(childRef);
    app.Step(0.02);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    std::vector<std::string> destroys;
    // The list also holds the start, update and disable calls of that last frame. They are
    // filtered out because only the order of OnDestroy matters here.
    for (auto& c : calls) {
        if (c.ends_with("OnDestroy")) {
            destroys.push_back(c);
        }
    }
    EXPECT_EQ(destroys, (Calls{"c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(GameObjectTest, DestroyedComponentLeavesItsObject) {
    auto* go = GameObject::Create("a");
    auto* recorder = go->AddComponent<Recorder>("a");
    calls.clear();
    // Destroys the component alone. The object stays alive, which the lookup after the step relies
    // on.
    Object::Destroy(recorder);
    app.Step(0.02);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // This was the component's first frame, so Start still runs although the component was already
    // marked.
    EXPECT_EQ(calls, (Calls{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(GameObjectTest, NeverActivatedComponentStillHearsOnDestroy) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    Object::Destroy(go);
    app.Step(0.02);
    // There is no OnDisable, as the component was never enabled, but OnDestroy comes even without
    // an Awake before it.
    EXPECT_EQ(calls, (Calls{"a.OnDestroy"}));
}

TEST_F(GameObjectTest, FindSeesActiveObjectsOfLoadedScenes) {
    auto* canvas = GameObject::Create("Canvas");
    auto* button = GameObject::Create("Button", canvas);
    EXPECT_EQ(GameObject::Find("Button"), button);
    canvas->SetActive(false);
    // The button's own flag is still set. It is hidden from Find because its parent is inactive.
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(GameObject::Find("Missing"), nullptr);
}

TEST_F(GameObjectTest, WorldPositionFollowsParentTransform) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    parent->transform().SetLocalPosition({10, 20, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    child->transform().SetLocalPosition({1, 1, 0});
    // The local position is scaled by the parent and then shifted: 10 + 2 * 1 = 12 and 20 + 2 * 1
    // = 22.
    EXPECT_EQ(child->transform().position(), (Vector3{12, 22, 0}));
    child->transform().SetPosition({0, 0, 0});
    // Setting a world position works backwards: (0 - 10) / 2 = -5 and (0 - 20) / 2 = -10.
    EXPECT_EQ(child->transform().localPosition(), (Vector3{-5, -10, 0}));
}

TEST_F(GameObjectTest, SiblingIndexReordersChildren) {
    auto* parent = GameObject::Create("p");
    auto* a = GameObject::Create("a", parent);
    auto* b = GameObject::Create("b", parent);
    auto* c = GameObject::Create("c", parent);
    // The order goes from a, b, c to c, a, b, and with the next call to c, b, a.
    c->transform().SetAsFirstSibling();
    a->transform().SetAsLastSibling();
    EXPECT_EQ(parent->children()[0].get(), c);
    EXPECT_EQ(parent->children()[1].get(), b);
    EXPECT_EQ(parent->children()[2].get(), a);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
}

}  // namespace
}  // namespace engine
