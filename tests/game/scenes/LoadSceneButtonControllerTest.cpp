/*
 * Drives a back button by clicks, pointer moves and ICON_SAVED broadcasts, and checks which
 * messages come out and in what order. The listeners set up in SetUp append names to heard, which
 * the tests compare as a whole list. A controller that waits for the saved icon stays silent on
 * the click and leaves on ICON_SAVED. One that does not wait answers the click itself, and the
 * static IsShowAnimationDone decides how far it goes.
 */
#include "game/scenes/LoadSceneButtonController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/catalog/CatalogAnimationController.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/AnimationEvent.h"
#include "game/events/CanvasEvents.h"
#include "game/events/CatalogEvents.h"
#include "support/InputPump.h"
#include "support/UiTargets.h"

namespace game {

namespace {

class LoadSceneButtonControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Another scene's test may have left a catalog's show done.
        CatalogAnimationController::IsShowAnimationDone = false;
        // The reset has to come before the listeners are added, as it would drop them too.
        MessengerInternal::Reset();
        Record(CATALOG_EVENTS::RETURN_BUTTON_CLICKED, "RETURN_BUTTON_CLICKED");
        Record(CATALOG_EVENTS::FREEZE_CATALOG, "FREEZE_CATALOG");
        Record(CATALOG_EVENTS::UNFREEZE_CATALOG, "UNFREEZE_CATALOG");
        Messenger<AnimatorList>::AddListener(
            ANIMATION_EVENT::HIDE, [this](const AnimatorList&) { heard.push_back("HIDE"); });
        Messenger<>::AddListener(SceneLoaderEvents::RETURN_TO_CATALOG,
                                 [this] { heard.push_back("RETURN_TO_CATALOG"); });
    }
    void TearDown() override {
        CatalogAnimationController::IsShowAnimationDone = false;
        MessengerInternal::Reset();
    }

    void Record(Messenger<>::Key key, std::string name) {
        // The name is captured by value because the parameter is gone when Record returns, while
        // the listener runs later.
        Messenger<>::AddListener(key, [this, name] { heard.push_back(name); });
    }

    LoadSceneButtonController* Make(SceneLoaderEvents type, bool wait) {
        engine::GameObject* object = ui.Box<engine::Button>("Back", {100, 100, 200, 200});
        // The object is inactive while the fields are set, so whatever the controller does on
        // activation already sees the scene type and the wait flag.
        object->SetActive(false);
        auto* controller = object->AddComponent<LoadSceneButtonController>();
        controller->sceneType = type;
        controller->waitForSaveIconsChanges = wait;
        object->SetActive(true);
        input.Frame();
        return controller;
    }

    engine::Application app;
    UiTargets ui;
    // The pump is built from app, so app must be declared above it.
    InputPump input{app};
    std::vector<std::string> heard;
};

TEST_F(LoadSceneButtonControllerTest, ColoringBackLeavesOnASavedThumbnailOnlyWithThePointerOnIt) {
    struct Case {
        const char* name;
        SceneLoaderEvents type;
        bool pointerOnButton;
        bool leaves;
    };
    for (const Case& c :
         {Case{"on the button", SceneLoaderEvents::LOAD_CATALOG, true, true},
          Case{"another button saved", SceneLoaderEvents::LOAD_CATALOG, false, false},
          Case{"a lobby button", SceneLoaderEvents::LOAD_LOBBY, true, false}}) {
        SCOPED_TRACE(c.name);
        // The listeners stay for the whole test, so heard still holds RETURN_TO_CATALOG from the
        // first case unless it is emptied here.
        heard.clear();
        LoadSceneButtonController* controller = Make(c.type, true);
        const engine::Rect r =
            static_cast<engine::RectTransform&>(controller->transform()).WorldRect();
        // The pointer goes either to the centre of the button or 300 units past its right edge.
        // Only the position differs between the first two cases, and it alone decides whether the
        // save makes this button leave.
        input.Move(c.pointerOnButton ? engine::Vector2{r.x + r.width / 2, r.y + r.height / 2}
                                     : engine::Vector2{r.x + r.width + 300, r.y});
        controller->GetComponent<engine::Button>()->Click();
        EXPECT_TRUE(heard.empty()) << "a click alone does not leave";
        Messenger<>::Broadcast(CANVAS_EVENTS::ICON_SAVED);
        EXPECT_EQ(heard, c.leaves ? std::vector<std::string>{"RETURN_TO_CATALOG"}
                                  : std::vector<std::string>{});
        // The button goes at once, so that the controller of this case cannot answer the
        // ICON_SAVED of the next one.
        controller->gameObject()->DestroyNow();
    }
}

TEST_F(LoadSceneButtonControllerTest, CatalogBackHidesTheCatalogOnlyOnceItsShowIsDone) {
    LoadSceneButtonController* controller = Make(SceneLoaderEvents::LOAD_LOBBY, false);
    auto* button = controller->GetComponent<engine::Button>();
    button->Click();
    // With the show not done, the click still reports the return and freezes the catalog, but
    // neither HIDE nor UNFREEZE_CATALOG follows.
    EXPECT_EQ(heard, (std::vector<std::string>{"RETURN_BUTTON_CLICKED", "FREEZE_CATALOG"}));

    heard.clear();
    CatalogAnimationController::IsShowAnimationDone = true;
    button->Click();
    // The order counts: the catalog is frozen before HIDE goes out and unfrozen after it.
    EXPECT_EQ(heard, (std::vector<std::string>{"RETURN_BUTTON_CLICKED", "FREEZE_CATALOG", "HIDE",
                                               "UNFREEZE_CATALOG"}));
    Messenger<>::Broadcast(CANVAS_EVENTS::ICON_SAVED);
    // The four entries are those of the second click, so the saved icon added nothing.
    EXPECT_EQ(heard.size(), 4u) << "it waits for no thumbnail";
}

}  // namespace

}  // namespace game
