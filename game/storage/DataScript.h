#pragma once
// A small static accessor over the preference store whose keys are the names of its Keys
// values (or decimal integers); every write is saved at once.

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/EnumInfo.h"

namespace game {

class DataScript {
public:
    GAME_NESTED_ENUM(DataScript, Keys, NOTIFICATIONS);

    static constexpr std::string_view EMPTY_STRING = "";
    static constexpr int32_t DEFAULT_INT = -1;
    static constexpr float DEFAULT_FLOAT = -1;

    static void SaveInt(Keys key, int32_t value);
    // The key is the integer's decimal text.
    static void SaveInt(int32_t key, int32_t value);
    static void SaveFloat(Keys key, float value);
    static void SaveString(Keys key, std::string value);

    static int32_t GetInt(Keys key);
    static float GetFloat(Keys key);
    static std::string GetString(Keys key);

    static void SaveData();

    // The preference key of the value: its declared name.
    static std::string KeyName(Keys key);
};

}  // namespace game
