/*
 * Checks a scripted input source that reads one JSON event per line and hands the events to the
 * input system frame by frame. Parsing fills the script's entries or fails with a message naming
 * the line. FeedFrame then passes on the events that are due, and BeginFrame makes them visible as
 * the events of the current frame, so the tests call the two in that order. Scripts count y from
 * the top of the screen, the input system from the bottom.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"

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

    script.FeedFrame(1);
    Input::BeginFrame();
    // Nothing is due before frame 2, so the first feed delivers no events.
    EXPECT_TRUE(Input::frameEvents().empty());
    script.FeedFrame(2);
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), 2u);
    EXPECT_EQ(Input::frameEvents()[0].type, Type::POINTER_DOWN);
    // The height less the script's y: 1536 - 36 = 1500. The release further down, at y 1536, ends
    // at 0.
    EXPECT_EQ(Input::frameEvents()[0].position, (Vector2{100, 1500}));
    EXPECT_EQ(Input::frameEvents()[1].position, (Vector2{150.5f, 1500}));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // A frame that was skipped still delivers what it held.
    script.FeedFrame(5);
    Input::BeginFrame();
    ASSERT_EQ(Input::frameEvents().size(), 1u);
    EXPECT_EQ(Input::frameEvents()[0].type, Type::POINTER_UP);
    EXPECT_EQ(Input::frameEvents()[0].position, (Vector2{150, 0}));
    // The key of frame 7 is still waiting, so the script is not finished at frame 6.
    EXPECT_FALSE(script.finished(6));

    script.FeedFrame(7);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::ESCAPE));
    EXPECT_TRUE(script.finished(7));
    script.FeedFrame(8);
    Input::BeginFrame();
    // Feeding past the end repeats nothing, and the key event of the frame before is gone.
    EXPECT_TRUE(Input::frameEvents().empty());
}

TEST_F(InputScriptTest, MalformedLinesNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Placed before each bad line, it makes that line number 2 and sets the last frame to 3, which
    // the case with frame 2 needs in order to be out of order. The copy after the bad line must
    // not affect the error.
    const std::string good = R"({"frame": 3, "pointer": "down", "x": 1, "y": 2})"
                             "\n";
    const Case cases[] = {
        {"{\"frame\": 1,", "line 2: not a JSON object"},
        {"[1, 2]", "line 2: not a JSON object"},
        {R"({"pointer": "down", "x": 1, "y": 2})", "line 2: missing \"frame\""},
        {R"({"frame": "4", "key": "escape"})", "line 2: \"frame\" must be an integer"},
        {R"({"frame": 4.5, "key": "escape"})", "line 2: \"frame\" must be an integer"},
        {R"({"frame": 2, "key": "escape"})", "line 2: frame 2 comes after frame 3"},
        {R"({"frame": 4})", "line 2: needs either \"pointer\" or \"key\""},
        {R"({"frame": 4, "key": "escape", "pointer": "up", "x": 1, "y": 1})",
         "line 2: needs either \"pointer\" or \"key\""},
        {R"({"frame": 4, "key": "space"})", "line 2: unknown key \"space\""},
        {R"({"frame": 4, "key": 27})", "line 2: unknown key 27"},
        {R"({"frame": 4, "pointer": "press", "x": 1, "y": 1})",
         "line 2: unknown pointer action \"press\""},
        {R"({"frame": 4, "pointer": "up", "y": 1})", "line 2: missing \"x\""},
        {R"({"frame": 4, "pointer": "up", "x": 1, "y": "top"})", "line 2: \"y\" must be a number"},
        {R"({"frame": 4, "pointer": "up", "x": 1, "y": null})", "line 2: \"y\" must be a number"},
    };
    for (const Case& c : cases) {
        // Adds the script text to a failure message, as the checks below do not show which case
        // they belong to.
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(script.Parse(good + c.text + "\n" + good, error));
        EXPECT_EQ(error, c.error);
        // The valid first line had already been read, and it has to be dropped as well.
        EXPECT_TRUE(script.entries().empty()) << "nothing of a bad script is kept";
    }
    EXPECT_FALSE(script.Parse(R"({"frame": -1, "key": "escape"})", error));
    EXPECT_EQ(error, "line 1: \"frame\" must not be negative");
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

}  // namespace
}  // namespace engine
