/*
 * Checks that the frame in a tool button is shown, and the button widened, while its instrument is
 * the chosen one. Frame() builds a button with its frame, and the tests then send TOOLS_CLICKED
 * and look at the result without stepping a frame, so the reaction has to be immediate. Width()
 * reads the button built last, because Frame() replaces the button member on each call.
 */
#include "game/coloring/FrameController.h"

#include <gtest/gtest.h>

#include "engine/paint/Brushes.h"
#include "tests/game/coloring/PaletteTestSupport.h"

namespace game {

namespace {

class FrameControllerTest : public PaletteSceneTest {
protected:
    // A 200 x 100 button that grows by 40 when chosen, with its frame inside it.
    FrameController* Frame(INSTRUMENT_TYPE type, bool visibleInStart) {
        engine::GameObject* object = ui->Element("Button", {100, 100, 200, 100});
        button = object->AddComponent<ChangeBrushOnClickController>();
        button->lineConfig = std::make_shared<engine::LineConfig>();
        button->brush = engine::Brushes::Find("pencil");
        button->instrumentType = type;
        button->toGrowInstrumentWhenClicked = 40;
        auto* frame = engine::GameObject::Create<engine::RectTransform>("Frame", object)
                          ->AddComponent<FrameController>();
        frame->instrumentType = type;
        frame->visibleInStart = visibleInStart;
        // The link to the button and the other settings are made before the object is switched on,
        // so they are ready when the first frame runs.
        frame->instrument = button;
        object->SetActive(true);
        Frames(1);
        return frame;
    }
    float Width() const { return button->selfTransform->sizeDelta().x; }

    ChangeBrushOnClickController* button = nullptr;
};

TEST_F(FrameControllerTest, StartsShownAndGrownOnlyWhenVisibleInStart) {
    FrameController* shown = Frame(INSTRUMENT_TYPE::PENCIL, true);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    // The normal 200 plus the 40 for the chosen instrument.
    EXPECT_EQ(Width(), 240);

    FrameController* hidden = Frame(INSTRUMENT_TYPE::MARKER, false);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_EQ(Width(), 200);
}

TEST_F(FrameControllerTest, FollowsEveryToolsClickedWhileHidden) {
    FrameController* frame = Frame(INSTRUMENT_TYPE::SPRAY, false);
    // The frame's object is inactive here, so it must be listening to the bus even while it is
    // hidden.
    Messenger<INSTRUMENT_TYPE>::Broadcast(TOOLS_EVENTS::TOOLS_CLICKED, INSTRUMENT_TYPE::SPRAY);
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_EQ(Width(), 240);
    Messenger<INSTRUMENT_TYPE>::Broadcast(TOOLS_EVENTS::TOOLS_CLICKED, INSTRUMENT_TYPE::SPRAY);
    EXPECT_EQ(Width(), 240) << "a second click does not grow it further";
    // Another instrument's click hides the frame and takes the 40 off again.
    Messenger<INSTRUMENT_TYPE>::Broadcast(TOOLS_EVENTS::TOOLS_CLICKED, INSTRUMENT_TYPE::FILL);
    EXPECT_FALSE(frame->gameObject()->activeSelf());
    EXPECT_EQ(Width(), 200);
}

}  // namespace

}  // namespace game
