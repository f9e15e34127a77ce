/*
 * Reads and writes single preferences and flushes the store after each write; a read of an absent
 * key returns the default, so a stored -1 looks the same as no value.
 */
#include "game/storage/DataScript.h"

#include <utility>

#include "engine/platform/Preferences.h"

namespace game {

void DataScript::SaveInt(Keys key, int32_t value) {
    engine::Preferences::SetInt(KeyName(key), value);
    SaveData();
}

// Key 3 is stored as "3", apart from a Keys value numbered 3, which is stored under its name.
void DataScript::SaveInt(int32_t key, int32_t value) {
    engine::Preferences::SetInt(std::to_string(key), value);
    SaveData();
}

void DataScript::SaveFloat(Keys key, float value) {
    engine::Preferences::SetFloat(KeyName(key), value);
    SaveData();
}

void DataScript::SaveString(Keys key, std::string value) {
    engine::Preferences::SetString(KeyName(key), std::move(value));
    SaveData();
}

int32_t DataScript::GetInt(Keys key) {
    return engine::Preferences::GetInt(KeyName(key), DEFAULT_INT);
}

float DataScript::GetFloat(Keys key) {
    return engine::Preferences::GetFloat(KeyName(key), DEFAULT_FLOAT);
}

std::string DataScript::GetString(Keys key) {
    return engine::Preferences::GetString(KeyName(key), EMPTY_STRING);
}

void DataScript::SaveData() {
    engine::Preferences::Save();
}

// Renaming a Keys value cuts it off from what was saved under the old name.
std::string DataScript::KeyName(Keys key) {
    return GameEnumInfo(key).Name(static_cast<int32_t>(key));
}

}  // namespace game
