/*
 * Checks what a brush button does when tapped, when it wakes and when parts of it are missing. A
 * tap goes through the button to the shared line config, the stored preference, the analytics and
 * action records and the tool event, and the tests read each of these back. On waking, the stored
 * brush decides whether the toggle is on. The fixture's line config is shared by the buttons of a
 * test, so a brush set by one is seen by the next.
 */
#include "game/coloring/ChangeBrushOnClickController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/paint/Brushes.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/game/coloring/PaletteTestSupport.h"

namespace game {

namespace {

using engine::LogType;
using engine::Preferences;

// Serves both as the line config's name and as the preference key that is read back, so the two
// must stay equal.
constexpr char kKey[] = "LineConfig";
// Lies inside the button, which spans 100 to 300 across and 100 to 200 down.
constexpr engine::Vector2 kOnButton{150, 150};

class ChangeBrushOnClickControllerTest : public PaletteSceneTest {
protected:
    void SetUp() override {
        PaletteSceneTest::SetUp();
        line->name = kKey;
        // Tests start from the pencil, so a tap on another button shows as a change and an ignored
        // tap as the pencil staying.
        line->brush = engine::Brushes::Find("pencil");
    }

    // A 200 x 100 button at (100, 100) with a toggle, awake.
    ChangeBrushOnClickController* Button(const char* brush, INSTRUMENT_TYPE type,
                                         bool withToggle = true) {
        engine::GameObject* object = ui->Element(brush, {100, 100, 200, 100});
        object->AddComponent<engine::Image>();
        if (withToggle) {
            toggle = object->AddComponent<engine::Toggle>();
        }
        auto* controller = object->AddComponent<ChangeBrushOnClickController>();
        controller->lineConfig = line;
        controller->brush = engine::Brushes::Find(brush);
        controller->instrumentType = type;
        controller->toGrowInstrumentWhenClicked = 40;
        // Activation comes last because waking already reads the line config and the brush; a
        // button without them logs errors.
        object->SetActive(true);
        return controller;
    }
    // Reloads the preferences first, so a brush that was set only in memory and never saved would
    // not be found.
    static std::string StoredBrush() {
        Preferences::Reload();
        return Preferences::GetString(kKey);
    }

    std::shared_ptr<engine::LineConfig> line = std::make_shared<engine::LineConfig>();
    engine::Toggle* toggle = nullptr;
};

TEST_F(ChangeBrushOnClickControllerTest, ATapSetsStoresRecordsAndAnnouncesTheBrush) {
    Button("spray", INSTRUMENT_TYPE::SPRAY);
    Frames(1);
    input->Tap(kOnButton);

    EXPECT_EQ(line->brush, engine::Brushes::Find("spray"));
    EXPECT_EQ(StoredBrush(), "spray") << "saved at once, for the next run";
    EXPECT_EQ(events->tools, std::vector<INSTRUMENT_TYPE>{INSTRUMENT_TYPE::SPRAY});
    EXPECT_EQ(StoredAnalytics(), std::vector<std::string>{"14:SPRAY"});
    EXPECT_EQ(StoredActions(), std::vector<int32_t>{26});
    // The analytics event comes first.
    std::vector<std::string> order;
    // Other log lines may stand between the two, so only these texts are kept, in the order they
    // were logged.
    for (const engine::LogMessage& message : log.messages()) {
        if (message.text == "AmplitudeEvent: SELECTED_TOOL" ||
            message.text == "UserAction: CHOOSE_SPRAY") {
            order.push_back(message.text);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"AmplitudeEvent: SELECTED_TOOL",
                                               "UserAction: CHOOSE_SPRAY"}));
}

TEST_F(ChangeBrushOnClickControllerTest, EachInstrumentRecordsItsOwnAction) {
    struct Case {
        const char* brush;
        INSTRUMENT_TYPE type;
        int32_t action;
    };
    const Case cases[] = {{"pencil", INSTRUMENT_TYPE::PENCIL, 22},
                          {"marker", INSTRUMENT_TYPE::MARKER, 24},
                          {"paintbrush", INSTRUMENT_TYPE::PAINTBRUSH, 28},
                          {"fill", INSTRUMENT_TYPE::FILL, 30},
                          {"wallpaper", INSTRUMENT_TYPE::WALLPAPER, 32},
                          {"sparkles", INSTRUMENT_TYPE::SPARKLES, 34}};
    std::vector<int32_t> expected;
    for (const Case& c : cases) {
        // The buttons of all cases stay alive on the same spot, where a tap could not pick one of
        // them, so Click is called directly.
        Button(c.brush, c.type)->Click();
        expected.push_back(c.action);
    }
    // Records pile up over the loop and the whole list is compared, so an extra or missing action
    // fails as well as a wrong one.
    EXPECT_EQ(StoredActions(), expected);
    EXPECT_EQ(StoredAnalytics().back(), "14:SPARKLES");
}

TEST_F(ChangeBrushOnClickControllerTest, TheToggleFollowsTheRememberedBrush) {
    struct Case {
        const char* stored;
        const char* button;
        bool on;
        const char* lineBrushAfter;
    };
    const Case cases[] = {
        {"", "pencil", true, "pencil"},  // nothing stored: the canvas's brush
        {"", "marker", false, "pencil"},
        {"marker", "marker", true, "marker"},  // the stored one becomes the canvas's brush
        {"marker", "pencil", false, "pencil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.button);
        // The brush and the stored name are set anew for each case, because waking can change the
        // brush: the third case leaves the marker in the line config, while the fourth expects the
        // pencil.
        line->brush = engine::Brushes::Find("pencil");
        Preferences::SetString(kKey, c.stored);
        Button(c.button, INSTRUMENT_TYPE::PENCIL);
        EXPECT_EQ(toggle->isOn(), c.on);
        EXPECT_EQ(line->brush, engine::Brushes::Find(c.lineBrushAfter));
        // The button is removed at once so that the next case has only its own toggle.
        toggle->gameObject()->DestroyNow();
    }
    EXPECT_TRUE(events->tools.empty()) << "restoring is no click";
}

TEST_F(ChangeBrushOnClickControllerTest, TheChosenButtonGrowsInWidthOnly) {
    ChangeBrushOnClickController* button = Button("pencil", INSTRUMENT_TYPE::PENCIL);
    EXPECT_EQ(button->defaultSizeDeltaX, 200);
    button->ToolsSelectedEffect();
    EXPECT_EQ(button->selfTransform->sizeDelta(), (engine::Vector2{240, 100}));
    // The growth is counted from the default width, not the current one: 200 + 40 = 240 both
    // times, where adding to the current width would give 280.
    button->ToolsSelectedEffect();
    EXPECT_EQ(button->selfTransform->sizeDelta(), (engine::Vector2{240, 100}));
    button->ToolsUnselectedEffect();
    EXPECT_EQ(button->selfTransform->sizeDelta(), (engine::Vector2{200, 100}));
}

TEST_F(ChangeBrushOnClickControllerTest, AButtonThatDoesNotRespondIgnoresTaps) {
    Button("marker", INSTRUMENT_TYPE::MARKER);
    toggle->SetInteractable(false);
    Frames(1);
    input->Tap(kOnButton);
    EXPECT_EQ(line->brush, engine::Brushes::Find("pencil"));
    EXPECT_TRUE(events->tools.empty());
}

TEST_F(ChangeBrushOnClickControllerTest, MissingPartsAreLoggedAndNothingBreaks) {
    engine::GameObject* object = ui->Element("Broken", {100, 100, 200, 100});
    auto* controller = object->AddComponent<ChangeBrushOnClickController>();
    controller->instrumentType = INSTRUMENT_TYPE::FILL;
    object->SetActive(true);
    EXPECT_TRUE(log.Contains(LogType::ERROR, "LineConfig must be provided, object=Broken"));
    EXPECT_TRUE(log.Contains(LogType::ERROR, "Brush could not be null here, object=Broken"));
    // Without a line config there is nothing to set or store, yet the click must still announce
    // the tool.
    controller->Click();
    EXPECT_EQ(events->tools, std::vector<INSTRUMENT_TYPE>{INSTRUMENT_TYPE::FILL});
    EXPECT_EQ(StoredBrush(), "");
}

TEST_F(ChangeBrushOnClickControllerTest, WithoutTheStatisticsCollectorAClickStillWorks) {
    StatInfoController::Instance->gameObject()->DestroyNow();
    // Makes sure the instance is really gone, otherwise the click below would prove nothing.
    ASSERT_EQ(StatInfoController::Instance, nullptr);
    Button("fill", INSTRUMENT_TYPE::FILL)->Click();
    EXPECT_EQ(line->brush, engine::Brushes::Find("fill"));
    EXPECT_EQ(events->tools, std::vector<INSTRUMENT_TYPE>{INSTRUMENT_TYPE::FILL});
}

}  // namespace

}  // namespace game
