/*
 * Checks how sound recipes become SoX effect lists. Recipes are loaded from JSON, and each track
 * is then turned into a flat list of words, either from a ready chain or from notes. The tests
 * cover the authored recipes, the equal length of music tracks, the exact translation of a melody
 * and the refusal of malformed notes and files.
 */
#include "builder/extras/SoundRecipe.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

const std::filesystem::path kSounds =
    std::filesystem::path(COLORBOOK_TEST_SOURCE_DIR) / "content" / "data" / "sounds.json";

// Seconds a track lasts: the sum of its pieces' synth and silence lengths.
double TrackLength(const std::vector<std::string>& effects) {
    double length = 0;
    // For the melody tested below, "synth 0.5", "trim 0 1" and "synth 0.25" add up to 1.75
    // seconds. The number after "trim" is the start, so the length is one word further on. Fades
    // and gains add nothing.
    for (size_t i = 0; i + 1 < effects.size(); ++i) {
        if (effects[i] == "synth") {
            length += std::stod(effects[i + 1]);
        } else if (effects[i] == "trim") {
            length += std::stod(effects[i + 2]);
        }
    }
    return length;
}

TEST(SoundRecipeTest, AuthoredRecipesCoverTheGamesSounds) {
    std::string error;
    const auto recipes = SoundRecipe::LoadAll(kSounds, error);
    ASSERT_TRUE(recipes) << error;
    std::set<std::string> names;
    for (const SoundRecipe& recipe : *recipes) {
        names.insert(recipe.name);
    }
    // Only these names are required; a recipe outside the list does not fail the test.
    for (const char* name :
         {"button_click", "ui_tap", "catalog_tap", "open_catalog", "return_to_lobby",
          "helper_vanish", "helper_emergence", "box_shake", "box_grow", "box_unpack", "finger_up",
          "loading_cat_blink", "music_loading", "music_lobby", "music_catalog", "music_coloring",
          "book_animals", "element_0_animals", "instrument_sparkles"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
}

TEST(SoundRecipeTest, MusicTracksLastTheSameSoTheLoopIsSeamless) {
    std::string error;
    const auto recipes = SoundRecipe::LoadAll(kSounds, error);
    ASSERT_TRUE(recipes) << error;
    for (const SoundRecipe& recipe : *recipes) {
        if (recipe.name.rfind("music_", 0) != 0) {
            continue;
        }
        // Track 0 sets the length for the others. Tracks that loop together drift apart if their
        // lengths differ, even slightly, hence the tiny tolerance below.
        const double first = TrackLength(*recipe.TrackEffects(0, error));
        // This also catches a chain in which no length was found, since equal sums of zero would
        // pass the comparison.
        EXPECT_GT(first, 1.0) << recipe.name;
        for (size_t i = 1; i < recipe.tracks.size(); ++i) {
            EXPECT_NEAR(TrackLength(*recipe.TrackEffects(i, error)), first, 1e-6)
                << recipe.name << " track " << i;
        }
    }
}

TEST(SoundRecipeTest, AMelodyBecomesOneSoxChainOfNotesAndRests) {
    SoundRecipe recipe;
    recipe.name = "tune";
    recipe.beat = 0.5;
    // With a beat of 0.5 seconds, C4 has no length and lasts one beat, 0.5 s; r:2 is a rest of two
    // beats, written as "trim 0 1"; G#4:0.5 lasts 0.25 s. Each note fades out over 0.6 of its
    // length, 0.3 s and 0.15 s here, and ":" separates the pieces.
    recipe.tracks.push_back({"", "pluck", "C4 r:2 G#4:0.5", -3});
    std::string error;
    const auto effects = recipe.TrackEffects(0, error);
    ASSERT_TRUE(effects) << error;
    EXPECT_EQ(*effects,
              (std::vector<std::string>{
                  "synth", "0.5",  "pluck", "C4",   "fade", "0.005", "0.5",   "0.3",  "gain",
                  "-3",    ":",    "trim",  "0",    "1",    ":",     "synth", "0.25", "pluck",
                  "G#4",   "fade", "0.005", "0.25", "0.15", "gain",  "-3"}));
    // These cover an unknown letter, an octave that is missing, too high or too long, and lengths
    // that are empty, negative, repeated or without digits on both sides of the point.
    for (const char* bad : {"H2", "C9", "C", "C#", "Cx4", "C44", "r:", "C4:", "C4:x", "C4:1.",
                            "C4:.5", "C4:-1", "C4:1:2", "rr"}) {
        // A valid note comes first, so the error has to name the faulty note and not simply the
        // first one.
        recipe.tracks[0].notes = std::string("C4 ") + bad;
        EXPECT_FALSE(recipe.TrackEffects(0, error)) << bad;
        EXPECT_EQ(error, "sound \"tune\": \"" + std::string(bad) + "\" is not a note");
    }
}

TEST(SoundRecipeTest, RefusesMalformedRecipes) {
    // Apart from its one fault, an entry is kept plausible: the fourth has a proper voice, so only
    // the clash of "chain" with "notes" can be the reason for refusing it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sounds": [{"name": "../x", "tracks": [{"chain": "synth 1 sine 440"}]}]})",
         "safe name"},
        {R"({"sounds": [{"name": "a", "tracks": []}]})", "needs tracks"},
        {R"({"sounds": [{"name": "a", "tracks": [{"voice": "kazoo", "notes": "C4"}]}]})",
         "not a sox synth type"},
        {R"({"sounds": [{"name": "a", "tracks": [{"chain": "x", "notes": "C4", "voice": "sine"}]}]})",
         "either a \"chain\" or \"notes\""},
        {R"({"sounds": [{"name": "a", "tracks": [{"chain": "x"}]}, {"name": "a", "tracks": [{"chain": "x"}]}]})",
         "used once"},
        {R"({"tracks": []})", "needs an object with the array \"sounds\""},
    };
    for (const auto& [text, reason] : cases) {
        TemporaryFolder folder;
        std::string error;
        EXPECT_FALSE(SoundRecipe::LoadAll(folder.Write("sounds.json", text), error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

}  // namespace

}  // namespace builder
