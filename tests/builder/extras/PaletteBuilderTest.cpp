/*
 * Checks the palette from authored JSON to the written copies. Parsing turns text into a palette
 * view, checking compares that view with the number of wallpaper and sparkle textures, and
 * building writes one copy for the package and one for the server. The authored palette serves as
 * the valid sample, and the refusal cases are made by damaging copies of it.
 */
#include "builder/extras/PaletteBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

const std::filesystem::path kData =
    std::filesystem::path(COLORBOOK_TEST_SOURCE_DIR) / "content" / "data";

// Binary mode keeps line endings as they are, so two files can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The counts of textures the authored instruments file makes.
std::pair<int, int> TextureCounts() {
    const auto json = nlohmann::json::parse(ReadText(kData / "instruments.json"));
    return {static_cast<int>(json["wallpapers"].size()), static_cast<int>(json["sparkles"].size())};
}

TEST(PaletteBuilderTest, AuthoredPaletteParsesWithTheGameParserAndHasAllSevenInstruments) {
    std::string error;
    const auto palette = PaletteBuilder::Parse(ReadText(kData / "PaletteData.json"), error);
    ASSERT_TRUE(palette) << error;
    std::set<std::string> names;
    for (const protocol::InstrumentView& instrument : palette->instruments) {
        names.insert(instrument.strInstrumentType);
    }
    // A set ignores order and would hide a repeated name; repeats are caught by the check further
    // down.
    EXPECT_EQ(names, (std::set<std::string>{"PENCIL", "MARKER", "SPRAY", "PAINTBRUSH", "FILL",
                                            "WALLPAPER", "SPARKLES"}));
    const auto [wallpapers, sparkles] = TextureCounts();
    EXPECT_TRUE(PaletteBuilder::Check(*palette, wallpapers, sparkles, error)) << error;
}

TEST(PaletteBuilderTest, RefusesPalettesTheGameCouldNotShow) {
    std::string error;
    const auto valid = PaletteBuilder::Parse(ReadText(kData / "PaletteData.json"), error);
    ASSERT_TRUE(valid) << error;
    struct Case {
        const char* name;
        void (*change)(protocol::PaletteDataView&);
        const char* reason;
    };
    // The changes address instruments by position, so they depend on the order in
    // PaletteData.json: PENCIL first, MARKER at 1, WALLPAPER at 5 and SPARKLES last. In the last
    // case renaming PENCIL also leaves the palette without it, yet the unknown name is the error
    // expected, so that must be reported before a missing instrument.
    const Case cases[] = {
        {"missing instrument", [](protocol::PaletteDataView& p) { p.instruments.pop_back(); },
         "the palette has no SPARKLES"},
        {"instrument twice",
         [](protocol::PaletteDataView& p) { p.instruments.push_back(p.instruments[0]); },
         "PENCIL is listed twice"},
        {"colour with a hash",
         [](protocol::PaletteDataView& p) { p.instruments[1].openColors[0] = "#FF0000"; },
         "MARKER has the colour \"#FF0000\"; six hex digits needed"},
        {"texture beyond the tiles",
         [](protocol::PaletteDataView& p) { p.instruments[5].closedPaintingTextures = {99}; },
         "WALLPAPER names the texture 99, but there are 8"},
        {"unknown name",
         [](protocol::PaletteDataView& p) { p.instruments[0].strInstrumentType = "CRAYON"; },
         "unknown instrument \"CRAYON\""},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so one change cannot leak into the next.
        protocol::PaletteDataView palette = *valid;
        c.change(palette);
        // The counts are fixed at 8 and 6, not read from the instruments file, because the texture
        // message quotes the 8.
        EXPECT_FALSE(PaletteBuilder::Check(palette, 8, 6, error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
    // A single string where an array of colours belongs is refused while parsing, before any
    // check.
    EXPECT_FALSE(PaletteBuilder::Parse(R"({"instruments": [{"openColors": "FF0000"}]})", error));
}

TEST(PaletteBuilderTest, WritesThePackageAndServerCopiesInTheGameFormat) {
    TemporaryFolder folder;
    const auto [wallpapers, sparkles] = TextureCounts();
    std::string error;
    ASSERT_TRUE(PaletteBuilder::Build(kData / "PaletteData.json", wallpapers, sparkles,
                                      folder.path() / "package", folder.path() / "server", error))
        << error;
    const std::string package = ReadText(folder.path() / "package" / "PaletteData.json");
    EXPECT_EQ(package, ReadText(folder.path() / "server" / "PaletteData.json"));
    // Two empty reads would also compare equal, so parsing the text again and counting the
    // instruments shows that the copies hold a real palette.
    const auto palette = PaletteBuilder::Parse(package, error);
    ASSERT_TRUE(palette) << error;
    EXPECT_EQ(palette->instruments.size(), 7u);
}

}  // namespace

}  // namespace builder
