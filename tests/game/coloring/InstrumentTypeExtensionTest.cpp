/*
 * Checks how instrument names become enum values and which instruments paint with textures instead
 * of colours.
 */
#include "game/coloring/InstrumentTypeExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace game {

namespace {

TEST(InstrumentTypeExtensionTest, NamesInAnyCaseMapAndOthersAreUnknown) {
    // Only letter case is forgiven. The whole name must match, so BRUSH does not pass for
    // PAINTBRUSH, and the trailing space in "PENCIL " is not trimmed. A name that fails gives
    // UNKNOWN and not an error.
    const std::pair<std::string, INSTRUMENT_TYPE> cases[] = {
        {"PENCIL", INSTRUMENT_TYPE::PENCIL},     {"marker", INSTRUMENT_TYPE::MARKER},
        {"Spray", INSTRUMENT_TYPE::SPRAY},       {"paintBrush", INSTRUMENT_TYPE::PAINTBRUSH},
        {"FILL", INSTRUMENT_TYPE::FILL},         {"wallpaper", INSTRUMENT_TYPE::WALLPAPER},
        {"SPARKLES", INSTRUMENT_TYPE::SPARKLES}, {"", INSTRUMENT_TYPE::UNKNOWN},
        {"BRUSH", INSTRUMENT_TYPE::UNKNOWN},     {"PENCIL ", INSTRUMENT_TYPE::UNKNOWN},
        {"UNKNOWN", INSTRUMENT_TYPE::UNKNOWN},
    };
    for (const auto& [text, type] : cases) {
        EXPECT_EQ(InstrumentTypeExtension::ToEnumInstrumentType(text), type) << text;
    }
    EXPECT_TRUE(InstrumentTypeExtension::IsTextureInstrument(INSTRUMENT_TYPE::WALLPAPER));
    EXPECT_TRUE(InstrumentTypeExtension::IsTextureInstrument(INSTRUMENT_TYPE::SPARKLES));
    // The fill stands for the instruments that use colours.
    EXPECT_FALSE(InstrumentTypeExtension::IsTextureInstrument(INSTRUMENT_TYPE::FILL));
}

}  // namespace

}  // namespace game
