/*
 * Builds the coloring screen's button panel over a working canvas view, taps the buttons through
 * simulated input and checks the painting, the stored analytics and the message that leads back to
 * the catalog. SetUp builds the controls, connects the canvas events and steps a frame before a
 * test touches anything. A stroke sends the panel away, so tests that paint first wait some frames
 * for it to return before they tap a button.
 */
#include "game/coloring/ControlsBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Messenger.h"
#include "game/events/SceneLoaderEvents.h"
#include "tests/game/coloring/ColoringScreenFixture.h"

namespace game {

namespace {

class ControlsBuilderTest : public ColoringScreenFixture {
protected:
    void SetUp() override {
        ColoringScreenFixture::SetUp();
        ControlsBuilder::SpriteMap sprites;
        sprites[ControlsBuilder::kUndoSprite] =
            engine::Sprite::Create(std::make_shared<engine::Texture>("undo", 64, 64));
        // Save has an entry that is null, while the buttons after it have no entry at all.
        sprites[ControlsBuilder::kSaveSprite] = nullptr;
        controls = ControlsBuilder::Build(ui->canvas, view, sprites, {0, 300});
        ControlsBuilder::AddCanvasEvents(view);
        input->Frame();
    }

    // Worked out from the world rectangle at the moment of the call, so it has to be asked again
    // after the panel has moved.
    static engine::Vector2 Centre(engine::Component* component) {
        const engine::Rect rect =
            static_cast<engine::RectTransform&>(component->transform()).WorldRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    // Looks at every fourth byte from index 3 (3, 7, 11 and so on), the alpha of each pixel. One
    // pixel that is not fully transparent is enough.
    bool Painted() const {
        const std::vector<uint8_t>& pixels = view->canvas().layer().pixels();
        for (size_t i = 3; i < pixels.size(); i += 4) {
            if (pixels[i] != 0) {
                return true;
            }
        }
        return false;
    }

    ColoringControls controls;
};

TEST_F(ControlsBuilderTest, MakesEveryButtonWithItsPictureOrAPlainFace) {
    ASSERT_NE(controls.panel, nullptr);
    // The controls have different types, so the list names their common base to hold them all.
    for (engine::Component* control : std::initializer_list<engine::Component*>{
             controls.undo, controls.redo, controls.clear, controls.save, controls.screenshot,
             controls.back}) {
        ASSERT_NE(control, nullptr);
        EXPECT_NE(control->GetComponent<engine::Button>(), nullptr) << control->name();
        // The topmost object at the button's centre must be the button's own; anything lying over
        // it would take the tap instead.
        EXPECT_EQ(engine::EventSystem::RaycastAll(Centre(control)), control->gameObject())
            << control->name() << " is tappable";
    }
    EXPECT_NE(controls.undo->GetComponent<engine::Image>()->sprite(), nullptr);
    auto* plain = controls.save->GetComponent<engine::Image>();
    EXPECT_EQ(plain->sprite(), nullptr);
    // Without this an image that has no sprite would leave the button with no visible face.
    EXPECT_TRUE(plain->drawWithoutSprite());
    EXPECT_EQ(controls.screenshot->screenshootAnim.Get(), controls.flash);
    EXPECT_FALSE(controls.flash->gameObject()->activeSelf());
    EXPECT_EQ(controls.back->sceneType, SceneLoaderEvents::LOAD_CATALOG);
    EXPECT_TRUE(controls.back->waitForSaveIconsChanges);
    EXPECT_EQ(controls.panelController->pointToHide, (engine::Vector2{0, 300}));
}

TEST_F(ControlsBuilderTest, ClearNeedsTwoTapsAndTheThirdArmsItAgain) {
    // Started before the taps, so that the analytics events counted below can be recorded.
    StartCollector();
    Stroke();
    ASSERT_TRUE(Painted());
    // Gives the panel time to come back after the stroke, so that the taps land on the button.
    Frames(60);

    input->Tap(Centre(controls.clear));
    EXPECT_TRUE(Painted()) << "the first tap only arms the button";
    input->Tap(Centre(controls.clear));
    EXPECT_FALSE(Painted());
    EXPECT_EQ(AnalyticsEvents(AMPLITUDE_EVENT_TYPE::CLEARED_CANVAS), 1);

    Stroke();
    Frames(60);
    input->Tap(Centre(controls.clear));
    EXPECT_TRUE(Painted());
    // The third tap has armed the button again: firstClick is false, and the painting and the
    // event count are as before.
    EXPECT_FALSE(controls.clear->firstClick);
    EXPECT_EQ(AnalyticsEvents(AMPLITUDE_EVENT_TYPE::CLEARED_CANVAS), 1);
}

TEST_F(ControlsBuilderTest, TheColoringTutorialLeavesUndoRedoAndClearWithoutEffect) {
    StartColoringTutorial();
    Stroke();
    Frames(60);
    input->Tap(Centre(controls.undo));
    input->Tap(Centre(controls.clear));
    input->Tap(Centre(controls.clear));
    EXPECT_TRUE(Painted());
    EXPECT_TRUE(view->CanUndo());

    // The undo button has no effect at this stage, so the view is asked directly. That leaves a
    // stroke that redo could bring back, and the page staying blank shows that the redo tap did
    // nothing.
    view->Undo();
    input->Frame();
    input->Tap(Centre(controls.redo));
    EXPECT_FALSE(Painted());
}

TEST_F(ControlsBuilderTest, AStrokeSendsThePanelAwayAndTheBackButtonLeaves) {
    const engine::Vector2 home =
        static_cast<engine::RectTransform&>(controls.panel->transform()).anchoredPosition();
    input->Down(kOnCanvas);
    input->Move(kOnCanvas + engine::Vector2{20, 0});
    // The panel has to move while the finger is still down, not only when the stroke ends.
    EXPECT_NE(static_cast<engine::RectTransform&>(controls.panel->transform()).anchoredPosition(),
              home);
    input->Up(kOnCanvas);
    Frames(120);
    EXPECT_EQ(static_cast<engine::RectTransform&>(controls.panel->transform()).anchoredPosition(),
              home);

    int returns = 0;
    Messenger<>::AddListener(SceneLoaderEvents::RETURN_TO_CATALOG, [&returns] { ++returns; });
    input->Tap(Centre(controls.back));
    EXPECT_EQ(returns, 1) << "the back button saves and then returns to the catalog";
}

TEST_F(ControlsBuilderTest, TheBackButtonStaysTappableWhenItsSaveEndedWithThePointerElsewhere) {
    int returns = 0;
    Messenger<>::AddListener(SceneLoaderEvents::RETURN_TO_CATALOG, [&returns] { ++returns; });
    input->Move(kOnCanvas);
    // A second finger taps back while the mouse rests on the page: the save ends with the
    // pointer away from the button, so this tap does not leave.
    input->Tap(Centre(controls.back), 1);
    EXPECT_EQ(returns, 0);
    // This tap uses the default pointer, so the mouse itself is on the button when the save ends
    // and the tap leaves as usual.
    input->Tap(Centre(controls.back));
    EXPECT_EQ(returns, 1) << "the back button was left switched off";
}

TEST_F(ControlsBuilderTest, WithoutAParentOrACanvasNothingIsBuilt) {
    // Drops what SetUp logged, so that the two errors counted are one for the missing parent and
    // one for the missing view.
    log.Clear();
    ColoringControls none = ControlsBuilder::Build(nullptr, view, {}, {0, 0});
    EXPECT_EQ(none.panel, nullptr);
    EXPECT_EQ(ControlsBuilder::AddCanvasEvents(nullptr), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 2u);

    // A missing view does not stop the build. It is reported when the buttons are used, and two
    // taps on clear bring the count to two.
    ColoringControls blind = ControlsBuilder::Build(ui->canvas, nullptr, {}, {0, 0});
    input->Frame();
    input->Tap(Centre(blind.clear));
    input->Tap(Centre(blind.clear));
    EXPECT_EQ(log.CountContaining(engine::LogType::ERROR, "you have to provide link"), 2u);
}

}  // namespace

}  // namespace game
