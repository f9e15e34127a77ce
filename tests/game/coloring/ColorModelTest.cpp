/*
 * Checks that ColorModel accepts exactly six hex digits and turns anything else into black with a
 * logged error.
 */
#include "game/coloring/ColorModel.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"

namespace game {

namespace {

using engine::LogType;

struct ColorCase {
    std::string hex;
    bool parses;
    engine::Color expected;
};

TEST(ColorModelTest, SixHexDigitsGiveAnOpaqueColourAndAnythingElseLogsBlack) {
    // Each pair of digits becomes one channel divided by 255: in 00ff80 the last pair is 128,
    // giving 128 / 255 for blue. A valid 000000 and a failed parse both give black, so only the
    // log tells them apart.
    const ColorCase cases[] = {
        {"FF0000", true, {1, 0, 0, 1}},
        {"00ff80", true, {0, 1, 128.0f / 255.0f, 1}},
        {"FFFFFF", true, engine::Color::White()},
        {"000000", true, engine::Color::Black()},
        // Shorter HTML forms must not turn a malformed entry into some other colour.
        {"AB", false, engine::Color::Black()},
        {"ABCD", false, engine::Color::Black()},
        {"ABC", false, engine::Color::Black()},
        {"", false, engine::Color::Black()},
        {"GGGGGG", false, engine::Color::Black()},
        {"#FF0000", false, engine::Color::Black()},
        {"FF00000", false, engine::Color::Black()},
        {"FF0000FF", false, engine::Color::Black()},
        {" FF000", false, engine::Color::Black()},
    };
    for (const ColorCase& c : cases) {
        // A new capture for each case keeps an error logged by an earlier one from counting here.
        LogCapture log;
        EXPECT_EQ(ColorModel(c.hex).GetColor(), c.expected) << c.hex;
        EXPECT_EQ(
            log.Contains(LogType::ERROR,
                         "You set incorrect hex color value to this model! hexColor=" + c.hex),
            !c.parses)
            << c.hex;
    }
}

}  // namespace

}  // namespace game
