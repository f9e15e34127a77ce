/*
 * Checks a control that sizes its panel after one of the panel's children, plus a margin. A
 * routine does the work at the end of each frame, so the tests change something, step the
 * application and then read the panel's size. Much of the rest concerns the started flag, which
 * decides whether enabling the panel starts the routine anew, and the number of routines that
 * belong to the control.
 */
#include "game/screen/FromChildSizeControl.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using ControlType = FromChildSizeControl::ControlType;

RectTransform& RectOf(GameObject* object) {
    // A cast to a reference throws when the transform is of another type, so a wrongly built
    // object fails the test at once.
    return dynamic_cast<RectTransform&>(object->transform());
}

class FromChildSizeControlTest : public ::testing::Test {
protected:
    // A 300 x 200 panel over two children, 120 x 40 and 80 x 60, with a control made as a
    // scene makes it: settings first, then awake.
    FromChildSizeControl* MakePanel(int32_t child, ControlType type, Vector2 delta,
                                    bool fromAwake = true) {
        GameObject* panel = GameObject::Create<RectTransform>("panel");
        RectOf(panel).SetSizeDelta({300, 200});
        RectOf(GameObject::Create<RectTransform>("first", panel)).SetSizeDelta({120, 40});
        RectOf(GameObject::Create<RectTransform>("second", panel)).SetSizeDelta({80, 60});
        // The panel was active while its children were made. It is switched off only so that the
        // control gets its settings before it wakes.
        panel->SetActive(false);
        auto* control = panel->AddComponent<FromChildSizeControl>();
        control->fromChildId = child;
        control->control = type;
        control->delta = delta;
        control->startFromAwake = fromAwake;
        panel->SetActive(true);
        return control;
    }
    static Vector2 SizeOf(FromChildSizeControl* control) {
        return RectOf(control->gameObject()).sizeDelta();
    }
    // Counting the live routines tells a stopped control from one that runs without changing
    // anything.
    size_t Routines(FromChildSizeControl* control) { return app.routines().CountFor(control); }

    engine::Application app;
    LogCapture log;
};

TEST_F(FromChildSizeControlTest, FollowsTheChildAtTheEndOfEveryFrame) {
    struct Case {
        ControlType type;
        Vector2 expected;
    };
    // The margin goes to the followed sides only, so a side that is kept does not grow.
    const Case cases[] = {
        {ControlType::WIDTH, {90, 200}},
        {ControlType::HEIGHT, {300, 65}},
        {ControlType::BOTH, {90, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Child 1 is the 80 x 60 one, so with the margin a followed width is 80 + 10 = 90 and a
        // followed height 60 + 5 = 65.
        FromChildSizeControl* control = MakePanel(1, c.type, {10, 5});
        EXPECT_TRUE(control->started);
        EXPECT_EQ(SizeOf(control), (Vector2{300, 200})) << "nothing before the frame ends";
        app.Step(0.02);
        EXPECT_EQ(SizeOf(control), c.expected);
        app.Step(0.02);
        // A second frame gives the same size, so the margin is added to the child's size and not
        // to the panel's last one.
        EXPECT_EQ(SizeOf(control), c.expected);

        // The child changes while the routine runs, and the panel must follow without a new start:
        // 100 + 10 and 100 + 5 on the followed sides.
        RectOf(control->gameObject()->children()[1].get()).SetSizeDelta({100, 100});
        app.Step(0.02);
        const Vector2 followed{c.type == ControlType::HEIGHT ? 300.0f : 110.0f,
                               c.type == ControlType::WIDTH ? 200.0f : 105.0f};
        EXPECT_EQ(SizeOf(control), followed);
        control->gameObject()->DestroyNow();
    }
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
}

TEST_F(FromChildSizeControlTest, AMissingChildIsLoggedAndEndsTheRoutine) {
    // The panel has children 0 and 1, so these ids lie just past either end.
    for (int32_t child : {2, -1}) {
        SCOPED_TRACE(child);
        log.Clear();
        FromChildSizeControl* control = MakePanel(child, ControlType::BOTH, {});
        app.Step(0.02);
        EXPECT_EQ(log.Count(engine::LogType::ERROR, "Can`t find child"), 1u);
        EXPECT_EQ(SizeOf(control), (Vector2{300, 200}));
        // The routine ends on the first miss. That is why the next frame does not log the error a
        // second time.
        EXPECT_EQ(Routines(control), 0u);
        app.Step(0.02);
        EXPECT_EQ(log.Count(engine::LogType::ERROR, "Can`t find child"), 1u);
        control->gameObject()->DestroyNow();
    }
}

TEST_F(FromChildSizeControlTest, EnablingAgainRestartsOnlyAfterTheFirstStart) {
    FromChildSizeControl* control = MakePanel(0, ControlType::BOTH, {});
    GameObject* panel = control->gameObject();
    EXPECT_EQ(Routines(control), 1u) << "creation is not an enable again";

    panel->SetActive(false);
    // Switching the panel off ends its routine, so the count of 1 after the next enable comes from
    // a new start.
    EXPECT_EQ(Routines(control), 0u);
    panel->SetActive(true);
    EXPECT_EQ(Routines(control), 1u);
    // Enabling restarts because started was true, but starting while it is true clears it.
    EXPECT_FALSE(control->started) << "the restart was a second start";

    panel->SetActive(false);
    panel->SetActive(true);
    // With started now false, this enable starts nothing, and the routine that the deactivation
    // ended is not replaced.
    EXPECT_EQ(Routines(control), 0u);
}

TEST_F(FromChildSizeControlTest, ASecondStartKeepsTheFirstRoutineAndClearsStarted) {
    FromChildSizeControl* control = MakePanel(0, ControlType::WIDTH, {}, false);
    // Without startFromAwake the control stays idle after waking until StartCotrol is called.
    EXPECT_FALSE(control->started);
    EXPECT_EQ(Routines(control), 0u);

    control->StartCotrol(0, ControlType::WIDTH, {});
    EXPECT_TRUE(control->started);
    const engine::RoutineHandle first = control->updateCoroutine;
    control->StartCotrol(1, ControlType::BOTH, {1, 1});
    EXPECT_FALSE(control->started);
    // updateCoroutine now holds the second routine's handle. The first is not stopped by this,
    // hence the count of 2 below.
    EXPECT_NE(control->updateCoroutine, first);
    EXPECT_EQ(Routines(control), 2u);
    // Both routines read the stored settings.
    app.Step(0.02);
    // The second call's settings hold for both routines: child 1 is 80 x 60, plus 1 on each side.
    // Running twice in a frame does not add the margin twice.
    EXPECT_EQ(SizeOf(control), (Vector2{81, 61}));

    control->gameObject()->SetActive(false);
    control->gameObject()->SetActive(true);
    // Deactivation ended both routines, and with started false the enable brings neither back.
    EXPECT_EQ(Routines(control), 0u);
}

TEST_F(FromChildSizeControlTest, StopControlKeepsTheRunningRoutine) {
    FromChildSizeControl* control = MakePanel(0, ControlType::BOTH, {});
    control->StopControl();
    EXPECT_FALSE(control->started);
    app.Step(0.02);
    // The panel still takes the 120 x 40 of child 0 after the call. StopControl clears the flag,
    // so its effect shows only at the next enable.
    EXPECT_EQ(SizeOf(control), (Vector2{120, 40}));
    control->gameObject()->SetActive(false);
    control->gameObject()->SetActive(true);
    EXPECT_EQ(Routines(control), 0u);
}

}  // namespace

}  // namespace game
