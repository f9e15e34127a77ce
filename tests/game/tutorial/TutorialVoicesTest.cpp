/*
 * Checks the shipped voice data against the clips the game needs, for five languages. It reads the
 * text table and the voice settings from the source tree and the sound files from the built
 * package, then loads the same clips through PackageVoices, so a gap in the data, the build or the
 * loader's mapping fails the test. The package has to be built before the test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Paths.h"
#include "game/helper/PackageVoices.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Both folders come from macros that the build must define.
const fs::path kPackage = COLORBOOK_TEST_PACKAGE_DIR;
const fs::path kData = fs::path(COLORBOOK_TEST_SOURCE_DIR) / "content" / "data";

// Every clip the tutorial and the helper speak.
const char* const kClips[] = {
    "voice_start",
    "box_shake",
    "box_grow",
    "box_unpacked",
    "voice_pet_lobby",
    "voice_pet_catalog",
    "voice_pet_coloring_instrument",
    "voice_pet_coloring_color",
    "voice_pet_coloring_slide",
    "helper_joy_0",
    "helper_joy_1",
    "helper_joy_2",
    "helper_joy_3",
};
const char* const kLanguages[] = {"en", "ru", "de", "es", "fr"};

// Parsing with exceptions off turns a missing or broken file into a discarded value. That is not
// an object, so the is_object checks in the test catch it.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Each voice language speaks each clip: its text is in the voice table and the built package
// holds a clip of some length for it, which the game's voice loader finds.
TEST(TutorialVoicesTest, EveryLanguageHasEveryTutorialClipAndItsText) {
    const nlohmann::json texts = ReadJson(kData / "localization" / "voice.json");
    const nlohmann::json settings = ReadJson(kData / "voices.json");
    ASSERT_TRUE(texts.is_object());
    ASSERT_TRUE(settings.is_object());
    std::set<std::string> voiced;
    for (const auto& voice : settings["voices"]) {
        voiced.insert(voice.value("language", ""));
    }
    std::set<std::string> spoken;
    for (const auto& key : settings["spoken"]) {
        spoken.insert(key.get<std::string>());
    }
    const fs::path previous = engine::Paths::packageFolder();
    // PackageVoices::Load takes only a language, so the package it reads from is set through this
    // global path.
    engine::Paths::SetPackageFolder(kPackage);
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        EXPECT_TRUE(voiced.count(language));
        for (const char* clip : kClips) {
            SCOPED_TRACE(clip);
            EXPECT_TRUE(spoken.count(clip));
            // The defaults turn a missing language or clip into null, which fails the string check
            // below and doesn't throw.
            const nlohmann::json text =
                texts.value(language, nlohmann::json::object()).value(clip, nlohmann::json());
            EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty());
            const fs::path file = kPackage / "voice" / language / (std::string(clip) + ".ogg");
            const auto sound = fs::exists(file) ? engine::AudioClip::Load(file.string()) : nullptr;
            ASSERT_NE(sound, nullptr) << file;
            // A file that decodes but holds next to no sound must not pass.
            EXPECT_GT(sound->length(), 0.2f);
        }
        const auto record = PackageVoices::Load(language);
        ASSERT_TRUE(record.has_value());
        // These nine fields and the four helperJoy entries make up the 13 names in kClips. A new
        // clip needs an entry in both places.
        for (const auto& clip :
             {record->voiceStart, record->boxShake, record->boxGrow, record->boxUnpacked,
              record->voicePetLobby, record->voicePetCatalog, record->voicePetColoringInstrument,
              record->voicePetColoringColor, record->voicePetColoringSlide}) {
            EXPECT_NE(clip, nullptr);
        }
        EXPECT_EQ(record->helperJoy.size(), 4u);
    }
    engine::Paths::SetPackageFolder(previous);
}

}  // namespace

}  // namespace game
