#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

class InputScriptTest : public ::testing::Test {
protected:
    // Input state is static, so it is reset before and after each test. The screen height of 1536
    // is what the expected y values are computed from.
    InputScriptTest() {
        Input::Reset();
        DeviceInfo::SetScreen(2048, 1536);
    }
    ~InputScriptTest() override { Input::Reset(); }

    InputScript script;
    std::string error;
};

TEST_F(InputScriptTest, FeedsEachFrameItsEventsWithYTurnedUp) {
    // The blank line and the one holding only spaces are skipped, which leaves four entries. Two
    // events may share a frame.
    ASSERT_TRUE(script.Parse(R"({"frame": 2, "pointer": "down", "x": 100, "y": 36}

{"frame": 2, "pointer": "move", "x": 150.5, "y": 36}
  
{"frame": 4, "pointer": "up", "x": 150, "y": 1536}
{"frame": 7, "key": "escape"}
)",
                             error))
        << error;
    ASSERT_EQ(script.entries().size(), 4u);

    ASSERT_TRUE(script.FeedFrame(1));
    Input::BeginFrame();
    EXPECT_TRUE(Input::frameEvents().empty());
    ASSERT_TRUE(script.FeedFrame(2));
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), 2u);
    EXPECT_EQ(Input::frameEvents()[0].type, Type::POINTER_DOWN);
    EXPECT_EQ(Input::frameEvents()[0].position, (Vector2{100, 1500}));
    EXPECT_EQ(Input::frameEvents()[1].position, (Vector2{150.5f, 1500}));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // A frame that was skipped still delivers what it held.
    ASSERT_TRUE(script.FeedFrame(5));
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), 1u);
    EXPECT_EQ(Input::frameEvents()[0].type, Type::POINTER_UP);
    EXPECT_EQ(Input::frameEvents()[0].position, (Vector2{150, 0}));
    EXPECT_FALSE(script.finished());

    ASSERT_TRUE(script.FeedFrame(7));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::ESCAPE));
    EXPECT_TRUE(script.finished());
    ASSERT_TRUE(script.FeedFrame(8));
    Input::BeginFrame();
    EXPECT_TRUE(Input::frameEvents().empty());
}

TEST_F(InputScriptTest, KeyNamesAndTypedTextWithItsLineBreaksAsReturn) {
    const std::pair<const char*, Key> keys[] = {
        {"escape", Key::ESCAPE}, {"backspace", Key::BACKSPACE}, {"return", Key::RETURN},
        {"left", Key::LEFT},     {"right", Key::RIGHT},         {"up", Key::UP},
        {"down", Key::DOWN},     {"home", Key::HOME},           {"end", Key::END},
        {"delete", Key::DELETE}, {"paste", Key::PASTE},         {"copy", Key::COPY},
    };
    std::string text;
    for (const auto& [name, key] : keys) {
        text += std::string(R"({"frame": 1, "key": ")") + name + "\"}\n";
    }
    text += R"({"frame": 2, "text": "Caf\u00e9 \ud83d\ude00\r\n\nsecond line\n"})";
    ASSERT_TRUE(script.Parse(text, error)) << error;
    ASSERT_TRUE(script.FeedFrame(1));
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(Input::frameEvents()[i].key, keys[i].second) << keys[i].first;
    }

    ASSERT_TRUE(script.FeedFrame(2));
    Input::BeginFrame();
    const std::vector<InputEvent>& events = Input::frameEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, Type::TEXT);
    EXPECT_EQ(events[0].text, "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(events[1].key, Key::RETURN);
    EXPECT_EQ(events[2].key, Key::RETURN);
    EXPECT_EQ(events[3].text, "second line");
    EXPECT_EQ(events[4].type, Type::KEY_DOWN);
    EXPECT_EQ(events[4].key, Key::RETURN);
}

TEST_F(InputScriptTest, MalformedLinesNameTheLineAndTheReason) {
    static constexpr char kNeedsOne[] =
        "line 2: needs one of \"pointer\", \"key\", \"text\", \"tap\", \"await\", \"ui-dump\" "
        "or \"screenshot\"";
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string good = R"({"frame": 3, "pointer": "down", "x": 1, "y": 2})"
                             "\n";
    const Case cases[] = {
        {"{\"frame\": 1,", "line 2: not a JSON object"},
        {"[1, 2]", "line 2: not a JSON object"},
        {R"({"pointer": "down", "x": 1, "y": 2})", "line 2: missing \"frame\""},
        {R"({"frame": "4", "key": "escape"})", "line 2: \"frame\" must be an integer"},
        {R"({"frame": 4.5, "key": "escape"})", "line 2: \"frame\" must be an integer"},
        {R"({"frame": 2, "key": "escape"})", "line 2: frame 2 comes after frame 3"},
        {R"({"frame": 4})", kNeedsOne},
        {R"({"frame": 4, "key": "escape", "pointer": "up", "x": 1, "y": 1})", kNeedsOne},
        {R"({"frame": 4, "tap": "UndoButton", "screenshot": "a.png"})", kNeedsOne},
        {R"({"frame": 4, "text": "a", "key": "return"})", kNeedsOne},
        {R"({"text": "a"})", "line 2: missing \"frame\""},
        {R"({"frame": 4, "text": ""})", "line 2: \"text\" must be the text to type"},
        {R"({"frame": 4, "text": 7})", "line 2: \"text\" must be the text to type"},
        {R"({"frame": 4, "text": ["a"]})", "line 2: \"text\" must be the text to type"},
        {"{\"frame\": 4, \"text\": \"\xFF\"}", "line 2: not a JSON object"},
        {R"({"frame": 2, "text": "a"})", "line 2: frame 2 comes after frame 3"},
        {R"({"frame": 4, "key": "Left"})", "line 2: unknown key \"Left\""},
        {R"({"seconds": 5})", kNeedsOne},
        {R"({"frame": 4, "key": "space"})", "line 2: unknown key \"space\""},
        {R"({"frame": 4, "key": 27})", "line 2: unknown key 27"},
        {R"({"frame": 4, "pointer": "press", "x": 1, "y": 1})",
         "line 2: unknown pointer action \"press\""},
        {R"({"frame": 4, "pointer": "up", "y": 1})", "line 2: missing \"x\""},
        {R"({"frame": 4, "pointer": "up", "x": 1, "y": "top"})", "line 2: \"y\" must be a number"},
        {R"({"frame": 4, "pointer": "up", "x": 1, "y": null})", "line 2: \"y\" must be a number"},
        {R"({"tap": "UndoButton"})", "line 2: missing \"frame\""},
        {R"({"frame": 4, "tap": ""})", "line 2: \"tap\" must be an object name"},
        {R"({"frame": 4, "tap": 7})", "line 2: \"tap\" must be an object name"},
        {R"({"frame": 2, "tap": "UndoButton"})", "line 2: frame 2 comes after frame 3"},
        {R"({"await": ""})", "line 2: \"await\" must be a scene name"},
        {R"({"await": ["ColoringScene"]})", "line 2: \"await\" must be a scene name"},
        {R"({"await": "ColoringScene", "seconds": -1})",
         "line 2: \"seconds\" must not be negative"},
        {R"({"await": "ColoringScene", "seconds": "5"})", "line 2: \"seconds\" must be a number"},
        {R"({"await": "ColoringScene", "frame": 4})",
         "line 2: \"await\" takes no \"frame\": the lines after it count from the scene's first "
         "frame"},
        {R"({"frame": 4, "ui-dump": ""})", "line 2: \"ui-dump\" must be a file path"},
        {R"({"frame": 4, "screenshot": {"path": "a.png"}})",
         "line 2: \"screenshot\" must be a file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(script.Parse(good + c.text + "\n" + good, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(script.entries().empty()) << "nothing of a bad script is kept";
    }
    EXPECT_FALSE(script.Parse(R"({"frame": -1, "key": "escape"})", error));
    EXPECT_EQ(error, "line 1: \"frame\" must not be negative");
}

TEST_F(InputScriptTest, ReadsEveryKindOfLineAndCountsFramesAgainAfterAnAwait) {
    ASSERT_TRUE(script.Parse(R"({"frame": 40, "tap": "Instrument:marker"}
{"await": "ColoringScene"}

{"frame": 2, "ui-dump": "out/ui.json"}
{"await": "StartScene", "seconds": 0.5}
{"frame": 0, "screenshot": "shot.png"}
{"frame": 9, "key": "escape"}
)",
                             error))
        << error;
    using Action = ScriptLine::Action;
    struct Expected {
        Action action;
        int number;
        int64_t frame;
        const char* target;
        double seconds;
    };
    const Expected expected[] = {
        {Action::TAP, 1, 40, "Instrument:marker", 30}, {Action::AWAIT, 2, 0, "ColoringScene", 30},
        {Action::UI_DUMP, 4, 2, "out/ui.json", 30},    {Action::AWAIT, 5, 0, "StartScene", 0.5},
        {Action::SCREENSHOT, 6, 0, "shot.png", 30},    {Action::INPUT, 7, 9, "", 30},
    };
    ASSERT_EQ(script.entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ScriptLine& line = script.entries()[i];
        EXPECT_EQ(line.action, expected[i].action);
        EXPECT_EQ(line.number, expected[i].number);
        EXPECT_EQ(line.frame, expected[i].frame);
        EXPECT_EQ(line.target, expected[i].target);
        EXPECT_EQ(line.seconds, expected[i].seconds);
    }
}

TEST_F(InputScriptTest, LoadReadsTheFileAndReportsAMissingOne) {
    std::string path = ::testing::TempDir() + "input_script_test.jsonl";
    {
        FILE* file = fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // Frame 0 is the lowest one allowed, and the carriage return checks that Windows line ends
        // are accepted.
        fputs("{\"frame\": 0, \"key\": \"return\"}\r\n", file);
        // Closing writes out the buffered text before Load opens the same path.
        fclose(file);
    }
    EXPECT_TRUE(script.Load(path, error)) << error;
    EXPECT_EQ(script.entries().size(), 1u);
    // The same path is used again as the missing file, so the failed load must also discard the
    // entry kept from the first one.
    std::remove(path.c_str());
    EXPECT_FALSE(script.Load(path, error));
    EXPECT_EQ(error, "cannot read " + path);
    EXPECT_TRUE(script.entries().empty());
}

// The script played by the frame loop as the game plays it, on a clock of the test's own.
class InputScriptPlayTest : public InputScriptTest {
protected:
    InputScriptPlayTest() {
        app.SetFrameHooks(
            [this] {
                fed = script.FeedFrame(static_cast<int64_t>(Time::frameCount()));
                Input::BeginFrame();
                events = Input::frameEvents();
            },
            nullptr);
        script.SetClock([this] { return now; });
        app.scenes().Register(0, "Start", [](Scene&) {});
        app.scenes().Register(1, "Lobby", [](Scene&) {});
    }
    ~InputScriptPlayTest() override { app.SetFrameHooks(nullptr, nullptr); }

    void RunTo(uint64_t frame) {
        while (Time::frameCount() < frame) {
            app.Step(1.0 / 60);
        }
    }
    std::vector<std::string> Outputs() const {
        std::vector<std::string> paths;
        for (const ScriptLine& line : script.outputs()) {
            paths.push_back(line.target);
        }
        return paths;
    }

    Application app;
    std::chrono::steady_clock::time_point now;
    bool fed = true;
    std::vector<InputEvent> events;
};

TEST_F(InputScriptPlayTest, ATapPressesOnTheFirstVisibleObjectOfItsNameAndReleasesTheNextFrame) {
    UiTargets ui;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* faded = ui.Element("Faded", {0, 0, 150, 150});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0);
    faded->SetActive(true);
    ui.Box<Button>("Go", {0, 0, 100, 100}, faded);
    auto* go = ui.Box<Button>("Go", {200, 1336, 100, 100})->GetComponent<Button>();
    int clicks = 0;
    go->AddClickListener([&clicks] { ++clicks; });
    ASSERT_TRUE(script.Parse(R"({"frame": 3, "tap": "Go"}
{"frame": 6, "tap": "Gone"}
{"frame": 7, "key": "escape"}
)",
                             error))
        << error;

    RunTo(2);
    EXPECT_TRUE(events.empty());
    RunTo(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::POINTER_DOWN);
    EXPECT_EQ(events[0].position, (Vector2{250, 1386})) << "the middle of the visible one";
    EXPECT_EQ(clicks, 0);
    RunTo(4);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::POINTER_UP);
    EXPECT_EQ(events[0].position, (Vector2{250, 1386}));
    EXPECT_EQ(clicks, 1);

    RunTo(6);
    EXPECT_FALSE(fed);
    ASSERT_TRUE(script.failure());
    EXPECT_EQ(script.failure()->status, 2);
    EXPECT_EQ(script.failure()->reason, "script line 2: no visible object Gone at frame 6");
    RunTo(7);
    EXPECT_FALSE(fed);
    EXPECT_TRUE(events.empty()) << "nothing is played after a failure";
}

TEST_F(InputScriptPlayTest, LinesAfterAnAwaitCountFromTheFirstFrameOfTheScene) {
    ASSERT_TRUE(app.scenes().LoadScene(0));
    ASSERT_TRUE(script.Parse(R"({"await": "Start"}
{"frame": 0, "screenshot": "start.png"}
{"await": "Lobby", "seconds": 2}
{"frame": 2, "ui-dump": "lobby.json"}
)",
                             error))
        << error;
    // The start scene is there in the first frame, so the count starts at once.
    RunTo(1);
    EXPECT_EQ(Outputs(), std::vector<std::string>{"start.png"});
    now += std::chrono::milliseconds(1500);
    RunTo(4);
    EXPECT_TRUE(Outputs().empty());
    ASSERT_TRUE(app.scenes().LoadScene(1));
    RunTo(6);
    EXPECT_TRUE(Outputs().empty());
    EXPECT_FALSE(script.finished());
    // The lobby came in frame 5.
    RunTo(7);
    EXPECT_EQ(Outputs(), std::vector<std::string>{"lobby.json"});
    EXPECT_TRUE(fed);
    EXPECT_TRUE(script.finished());
}

TEST_F(InputScriptPlayTest, AnAwaitEndsTheScriptWhenTheSceneIsLate) {
    ASSERT_TRUE(script.Parse(R"({"frame": 1, "key": "escape"}
{"await": "Lobby", "seconds": 2.5}
{"frame": 0, "key": "return"}
)",
                             error))
        << error;
    RunTo(1);
    now += std::chrono::milliseconds(2500);
    RunTo(2);
    EXPECT_TRUE(fed) << "2.5 s is not yet late";
    now += std::chrono::milliseconds(1);
    RunTo(3);
    EXPECT_FALSE(fed);
    ASSERT_TRUE(script.failure());
    EXPECT_EQ(script.failure()->status, 3);
    EXPECT_EQ(script.failure()->reason, "script line 2: scene Lobby not loaded after 2.5 s");
    EXPECT_FALSE(script.finished());
}

}  // namespace
}  // namespace engine
