/*
 * Checks a thin layer that saves and reads single values in Preferences under a key name or an
 * integer. The tests call Preferences::Reload after a save, which drops the values in memory, so a
 * value that is still there must have reached the file.
 */
#include "game/storage/DataScript.h"

#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "tests/game/storage/PrefsTestFolder.h"

namespace game {

namespace {

using engine::Preferences;

class DataScriptTest : public ::testing::Test {
protected:
    PrefsTestFolder data;
};

TEST_F(DataScriptTest, KeyIsTheNameOfTheValue) {
    EXPECT_EQ(DataScript::KeyName(DataScript::Keys::NOTIFICATIONS), "NOTIFICATIONS");
    DataScript::SaveInt(DataScript::Keys::NOTIFICATIONS, 3);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("NOTIFICATIONS"), 3);
}

TEST_F(DataScriptTest, MissingOrOtherKindReadsAsTheDefaults) {
    // Nothing is stored yet, so each getter gives its own default.
    EXPECT_EQ(DataScript::GetInt(DataScript::Keys::NOTIFICATIONS), -1);
    EXPECT_EQ(DataScript::GetFloat(DataScript::Keys::NOTIFICATIONS), -1);
    EXPECT_EQ(DataScript::GetString(DataScript::Keys::NOTIFICATIONS), DataScript::EMPTY_STRING);
    DataScript::SaveString(DataScript::Keys::NOTIFICATIONS, "on");
    // The key now exists but holds a string; the number getters don't convert it and still give
    // -1.
    EXPECT_EQ(DataScript::GetInt(DataScript::Keys::NOTIFICATIONS), -1);
    EXPECT_EQ(DataScript::GetFloat(DataScript::Keys::NOTIFICATIONS), -1);
}

TEST_F(DataScriptTest, EveryWriteIsSaved) {
    DataScript::SaveFloat(DataScript::Keys::NOTIFICATIONS, 0.75f);
    Preferences::Reload();
    EXPECT_EQ(DataScript::GetFloat(DataScript::Keys::NOTIFICATIONS), 0.75f);
    DataScript::SaveString(DataScript::Keys::NOTIFICATIONS, "Уведомления");
    Preferences::Reload();
    EXPECT_EQ(DataScript::GetString(DataScript::Keys::NOTIFICATIONS), "Уведомления");
}

TEST_F(DataScriptTest, IntegerKeyIsItsDecimalText) {
    DataScript::SaveInt(42, 7);
    DataScript::SaveInt(-5, 8);
    Preferences::Reload();
    // Integer keys share the namespace of the named ones: 42 is stored under "42", and the sign is
    // kept.
    EXPECT_EQ(Preferences::GetInt("42"), 7);
    EXPECT_EQ(Preferences::GetInt("-5"), 8);
}

TEST_F(DataScriptTest, SaveDataWritesPendingChanges) {
    Preferences::SetInt("NOTIFICATIONS", 1);
    // SetInt alone changes memory, so without this call the Reload below would lose the value.
    DataScript::SaveData();
    Preferences::Reload();
    EXPECT_EQ(DataScript::GetInt(DataScript::Keys::NOTIFICATIONS), 1);
}

}  // namespace

}  // namespace game
