/*
 * Checks which clips the voice store hands out for a language, when it falls back to English or to
 * silence, and how a language folder becomes a record. The store's tests build records from small
 * generated clips and pass them in as a list or through a loader. The language reaches the store
 * through the preferences store, so SpeakLanguage comes before Create. The package tests call
 * PackageVoices directly on a folder and put the shared folder setting back afterwards.
 */
#include "game/helper/VoiceOverStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Paths.h"
#include "game/helper/PackageVoices.h"
#include "game/storage/PrefsStorage.h"
#include "support/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/storage/PrefsTestFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace game {

namespace {

using engine::GameObject;
using engine::LogType;

class VoiceOverStorageTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* code : {"en", "ru"}) {
            // Each code gets two clips of its own, so comparing pointers tells both the language
            // and the kind of voice that was picked.
            clips[code] = engine::AudioClip::Load(audio.WriteWav(std::string("start_") + code, 1));
            joys[code] = engine::AudioClip::Load(audio.WriteWav(std::string("joy_") + code, 1));
        }
    }
    void TearDown() override {
        // The application ends while the test's language is still set. The language belongs to the
        // whole process, so the one read when the fixture was built is put back for the next test.
        app.reset();
        engine::Localization::SetLanguage(language_);
    }

    // Only the start voice and one joy voice are filled in; tests count on the other clips being
    // null. A code other than en or ru gets null clips, because the map lookups insert an empty
    // entry.
    VoiceOverStorageData Record(const std::string& code) {
        VoiceOverStorageData record;
        record.localizationCode = code;
        record.voiceStart = clips[code];
        record.helperJoy = {joys[code]};
        return record;
    }
    // The voice language as the preferences store takes it from the localization.
    static void SpeakLanguage(const std::string& code) {
        engine::Localization::SetLanguage(code);
        GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
    }
    static VoiceOverStorage* Create(std::vector<VoiceOverStorageData> records,
                                    VoiceOverStorage::Loader loader = nullptr) {
        auto* object = GameObject::Create("VoiceOverStorage");
        // The object stays inactive until the records and the loader are set, so the store does
        // not wake up with empty fields.
        object->SetActive(false);
        auto* storage = object->AddComponent<VoiceOverStorage>();
        storage->voiceActings = std::move(records);
        storage->voiceLoader = std::move(loader);
        object->SetActive(true);
        return storage;
    }

    std::string language_ = engine::Localization::language();
    PrefsTestFolder prefs;
    AudioTestSupport audio;
    LogCapture log;
    // Optional, so that a test can swap in a new application with emplace, and TearDown can end it
    // before the other members.
    std::optional<engine::Application> app{std::in_place};
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> joys;
};

TEST_F(VoiceOverStorageTest, SpeaksTheVoiceLanguageOrElseEnglish) {
    struct Case {
        const char* language;
        const char* spoken;
        size_t warnings;
    };
    // The last number is the count of warnings. For "de" there is no record, so "en" is spoken,
    // and the twenty getter calls of the five rounds may log one warning between them.
    const Case cases[] = {{"ru", "ru", 0}, {"en", "en", 0}, {"de", "en", 1}};
    for (const Case& c : cases) {
        log.Clear();
        SpeakLanguage(c.language);
        VoiceOverStorage* storage = Create({Record("en"), Record("ru")});
        for (int call = 0; call < 5; ++call) {
            EXPECT_EQ(storage->GetVoiceStart(), clips[c.spoken]) << c.language;
            ASSERT_EQ(storage->GetHelperLocalizedJoyVoice().size(), 1u);
            EXPECT_EQ(storage->GetHelperLocalizedJoyVoice()[0], joys[c.spoken]);
            EXPECT_EQ(storage->GetBoxShake(), nullptr);
        }
        EXPECT_EQ(log.Count(LogType::WARNING), c.warnings) << c.language;
        if (c.warnings) {
            EXPECT_TRUE(log.Contains(LogType::WARNING, "No voice for de, speaking en"));
        }
        // The old application is destroyed before the new one is built. Otherwise the store of the
        // previous case would remain the instance and the next one would be ignored.
        app.emplace();
    }
}

TEST_F(VoiceOverStorageTest, WithoutEnglishTheVoicesAreSilentAndThatIsSaidOnce) {
    SpeakLanguage("de");
    // A record for ru does not help: only the asked language and then English are tried. Nine
    // getter calls must add up to one error.
    VoiceOverStorage* storage = Create({Record("ru")});
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(storage->GetCurrentLanguageVoiceData(), nullptr);
        EXPECT_EQ(storage->GetVoiceStart(), nullptr);
        EXPECT_TRUE(storage->GetHelperLocalizedJoyVoice().empty());
    }
    EXPECT_EQ(log.Count(LogType::ERROR), 1u);
    EXPECT_TRUE(
        log.Contains(LogType::ERROR, "No voice for en: the helper and the tutorials stay silent"));
}

TEST_F(VoiceOverStorageTest, TheFirstStoreAndTheFirstRecordOfACodeWin) {
    VoiceOverStorageData second = Record("en");
    // The second English record carries the ru clip, so the test can tell which of the two was
    // kept.
    second.voiceStart = clips["ru"];
    VoiceOverStorage* first = Create({Record("en"), second});
    EXPECT_EQ(first->GetVoiceStart(), clips["en"]);
    EXPECT_EQ(log.Count(LogType::WARNING, "Voice for en given twice: the first is spoken"), 1u);
    EXPECT_EQ(first->gameObject()->scene(), &app->scenes().persistentScene());

    VoiceOverStorage* later = Create({Record("ru")});
    EXPECT_EQ(VoiceOverStorage::Instance, first);
    EXPECT_TRUE(later->voiceActingDict.empty());
    // The later store goes first, to show that its end leaves Instance alone. Only the end of the
    // first store clears it.
    engine::Object::Destroy(later->gameObject());
    app->Step(1.0 / 60);
    EXPECT_EQ(VoiceOverStorage::Instance, first);
    engine::Object::Destroy(first->gameObject());
    app->Step(1.0 / 60);
    EXPECT_EQ(VoiceOverStorage::Instance, nullptr);
}

TEST_F(VoiceOverStorageTest, ALanguageIsLoadedOnceAsSoonAsItIsKnown) {
    SpeakLanguage("de");
    std::vector<std::string> asked;
    // This loader knows English only and notes each code it is asked for, in order. Asking for
    // "de" gives nothing, which leads to the request for "en".
    VoiceOverStorage* storage = Create({}, [&](const std::string& code) {
        asked.push_back(code);
        return code == "en" ? std::optional(Record("en")) : std::nullopt;
    });
    EXPECT_TRUE(asked.empty());
    // The preferences store learns the language from the localization in a frame or two; the
    // clips are read then, not in the frame that first speaks them.
    for (int frame = 0; frame < 3; ++frame) {
        app->Step(1.0 / 60);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"de", "en"}));
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(storage->GetVoiceStart(), clips["en"]);
    }
    // Speaking asks the loader for nothing more: the failed "de" is not tried again and "en" is
    // not read twice.
    EXPECT_EQ(asked, (std::vector<std::string>{"de", "en"}));
}

class PackageVoicesTest : public testing::Test {
protected:
    // The package folder is a setting of the whole process, so it is put back even when a test
    // fails halfway.
    void TearDown() override { engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR); }

    engine::Application app;
    LogCapture log;
};

TEST_F(PackageVoicesTest, EveryLanguageOfThePackageHasAllItsClips) {
    engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
    for (const char* language : {"en", "ru", "de", "es", "fr"}) {
        std::optional<VoiceOverStorageData> record = PackageVoices::Load(language);
        ASSERT_TRUE(record) << language;
        record->Init();
        EXPECT_EQ(record->localizationCode, language);
        for (const auto& clip :
             {record->VoiceStart(), record->BoxShake(), record->BoxGrow(), record->BoxUnpacked(),
              record->VoicePetLobby(), record->VoicePetCatalog(),
              record->VoicePetColoringInstrument(), record->VoicePetColoringColor(),
              record->VoicePetColoringSlide()}) {
            EXPECT_NE(clip, nullptr) << language;
        }
        EXPECT_EQ(record->HelperJoy().size(), 4u) << language;
    }
    EXPECT_EQ(log.Count(LogType::ERROR) + log.Count(LogType::WARNING), 0u);
}

// An existing folder gives a record even if clips are absent, while an absent folder gives none.
// The code "../voice/en" would lead back to the folder made here, so its refusal cannot come from
// the folder being absent.
TEST_F(PackageVoicesTest, MissingFoldersAndClipsAreLoggedAndLeftOut) {
    TemporaryFolder package;
    const std::filesystem::path english = package.path() / "voice" / "en";
    std::filesystem::create_directories(english);
    std::filesystem::copy_file(
        std::filesystem::path(COLORBOOK_TEST_PACKAGE_DIR) / "voice" / "en" / "helper_joy_2.ogg",
        english / "helper_joy_2.ogg");
    engine::Paths::SetPackageFolder(package.path());

    std::optional<VoiceOverStorageData> record = PackageVoices::Load("en");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->voiceStart, nullptr);
    // An absent clip leaves no null gap in the list: with only the second joy clip on disk, that
    // clip stands at index 0.
    ASSERT_EQ(record->helperJoy.size(), 1u);
    EXPECT_EQ(record->helperJoy[0]->name(), "helper_joy_2");
    EXPECT_EQ(log.CountContaining(LogType::ERROR, (english / "voice_start.ogg").string()), 1u);

    EXPECT_FALSE(PackageVoices::Load("de"));
    EXPECT_EQ(log.CountContaining(LogType::WARNING, "No voice folder for de"), 1u);
    // The code names a folder: nothing outside the voice folder is reached.
    EXPECT_FALSE(PackageVoices::Load("../voice/en"));
    EXPECT_FALSE(PackageVoices::Load(""));
}

}  // namespace

}  // namespace game
