/*
 * Checks the listing of on-screen objects: which are visible, which a tap would reach, and where.
 * Each test builds a small canvas with one object per situation, such as dimmed, covered, faded or
 * clipped, and compares the collected entries with what was set up. Collect returns entries for
 * everything under a canvas, which the fixture indexes by path, while FindVisible looks up a
 * single object by its name.
 */
#include "engine/ui/ScreenObjects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

class ScreenObjectsTest : public ::testing::Test {
protected:
    ScreenObjectsTest() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // Collects anew on each call, so build the objects first. If two objects share a path, emplace
    // keeps the first one collected.
    std::map<std::string, ScreenObjects::Entry> ByPath() const {
        std::map<std::string, ScreenObjects::Entry> entries;
        for (const ScreenObjects::Entry& entry : ScreenObjects::Collect()) {
            entries.emplace(entry.path, entry);
        }
        return entries;
    }

    Application app;
    UiTargets ui;
};

TEST_F(ScreenObjectsTest, TellsWhatEachObjectShowsAndWhetherATapReachesIt) {
    ui.Box<Button>("Button", {100, 1336, 200, 100});
    ui.Box<Button>("Dimmed", {400, 1336, 200, 100})->GetComponent<Button>()->SetInteractable(false);
    ui.Box<Button>("Covered", {700, 1336, 200, 100});
    // Spans x 750 to 950 and so lies over the middle of Covered at x 800. Covered's strip from 700
    // to 750 stays free, but a tap at its middle does not reach it.
    ui.Box("Cover", {750, 1336, 200, 100});
    GameObject* faded = ui.Element("Faded", {100, 1000, 300, 300});
    // An alpha of 0 on the group also hides what is below it, so Inside is expected to be
    // invisible although nothing is wrong with the button itself.
    faded->AddComponent<CanvasGroup>()->SetAlpha(0);
    faded->SetActive(true);
    ui.Box<Button>("Inside", {10, 10, 100, 100}, faded);
    ui.Box("Clear", {500, 1000, 100, 100})->GetComponent<Graphic>()->SetColor(Color::Clear());
    // Half of it past the right edge of the 2048 pixels.
    ui.Box<Button>("HalfOff", {1948, 1000, 200, 100});
    GameObject* viewport = ui.Element("Viewport", {100, 500, 300, 300});
    viewport->AddComponent<RectMask>();
    viewport->SetActive(true);
    ui.Box("Shown", {0, 0, 100, 100}, viewport);
    // Starts at x 400 inside a viewport 300 wide, so the mask clips all of it.
    ui.Box("Hidden", {400, 0, 100, 100}, viewport);
    ui.Box<Toggle>("Toggle", {700, 500, 100, 100})->GetComponent<Toggle>()->SetIsOn(true);
    GameObject* label = ui.Element("Label", {900, 500, 200, 50});
    label->AddComponent<Text>()->SetText("Hello");
    label->SetActive(true);
    GameObject* picture = ui.Element("Picture", {1200, 500, 64, 64});
    // The sprite is made without a name of its own; the "star" expected below is the texture's.
    picture->AddComponent<Image>()->SetSprite(
        Sprite::Create(std::make_shared<Texture>("star", 8, 8)));
    picture->SetActive(true);
    ui.Box("Off", {1300, 500, 10, 10})->SetActive(false);
    GameObject::Create<RectTransform>("NoCanvas");

    const auto entries = ByPath();
    struct Case {
        const char* path;
        bool visible;
        bool interactable;
    };
    const Case cases[] = {
        {"Canvas", true, false},
        {"Canvas/Button", true, true},
        {"Canvas/Dimmed", true, false},
        {"Canvas/Covered", true, false},
        {"Canvas/Cover", true, false},
        {"Canvas/Faded", false, false},
        {"Canvas/Faded/Inside", false, false},
        {"Canvas/Clear", false, false},
        {"Canvas/HalfOff", true, true},
        {"Canvas/Viewport/Shown", true, false},
        {"Canvas/Viewport/Hidden", false, false},
        {"Canvas/Toggle", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto found = entries.find(c.path);
        // Stops before a missing entry is dereferenced below.
        ASSERT_NE(found, entries.end());
        EXPECT_EQ(found->second.visible, c.visible);
        EXPECT_EQ(found->second.interactable, c.interactable);
    }
    EXPECT_FALSE(entries.contains("Canvas/Off")) << "inactive objects are left out";
    EXPECT_FALSE(entries.contains("NoCanvas")) << "only what is under a canvas";

    // Screenshot pixels: from the top-left corner, y going down.
    const ScreenObjects::Entry& button = entries.at("Canvas/Button");
    // The button's top edge is at 1336 + 100 = 1436 of 1536, which leaves 100 pixels above it.
    EXPECT_EQ(button.rect, (Rect{100, 100, 200, 100}));
    // Unlike the rectangle, the tap point counts y from the bottom: the middle of the button is at
    // 1336 + 50 = 1386.
    EXPECT_EQ(button.tapPoint, (Vector2{200, 1386}));
    EXPECT_EQ(entries.at("Canvas/HalfOff").rect, (Rect{1948, 436, 200, 100}));
    // 100 of its 200 pixels are on the screen, x 1948 to 2048, so the tap goes to 1998 and not to
    // 2048, the middle of the whole button.
    EXPECT_EQ(entries.at("Canvas/HalfOff").tapPoint, (Vector2{1998, 1050}))
        << "the middle of the part on the screen";
    EXPECT_EQ(entries.at("Canvas/Toggle").on, true);
    // Empty rather than false, which keeps a toggle that is off apart from an object that is no
    // toggle.
    EXPECT_EQ(button.on, std::nullopt);
    EXPECT_EQ(entries.at("Canvas/Label").text, "Hello");
    EXPECT_EQ(entries.at("Canvas/Picture").sprite, "star");
    EXPECT_EQ(button.sprite, std::nullopt);
}

TEST_F(ScreenObjectsTest, FindsTheFirstVisibleObjectOfANameInTheSceneThenThePersistentOne) {
    GameObject* faded = ui.Element("Faded", {0, 0, 300, 300});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0);
    faded->SetActive(true);
    ui.Box("Target", {0, 0, 100, 100}, faded);
    GameObject* kept = GameObject::Create<RectTransform>("KeptCanvas");
    kept->AddComponent<Canvas>();
    // Moves this canvas to the persistent scene, which is searched after the current one.
    GameObject::DontDestroyOnLoad(kept);
    ui.Box("Target", {500, 500, 100, 100}, kept);
    ui.Box("Only", {900, 900, 100, 100}, kept);

    const auto target = ScreenObjects::FindVisible("Target");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, "KeptCanvas/Target") << "the faded one in the scene is skipped";
    // Created last and still found first, because the scene goes before the persistent objects
    // whatever the order of creation.
    ui.Box("Target", {1000, 100, 100, 100});
    EXPECT_EQ(ScreenObjects::FindVisible("Target")->path, "Canvas/Target");
    EXPECT_TRUE(ScreenObjects::FindVisible("Only"));
    EXPECT_FALSE(ScreenObjects::FindVisible("Nothing"));
}

}  // namespace
}  // namespace engine
