#pragma once
// The persistent key/value settings: typed values under text keys, kept in memory and written
// to one file in the data folder on Save. Use it from the main thread.
//
// The file is one JSON object mapping each key to its typed value:
//   {"IsSoundOn": {"i": 1}, "volume": {"f": 0.5}, "tutorialColoringPageID": {"s": "cat"}}

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class LatestTextWriter;

class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.json";
    static constexpr std::string_view kCorruptSuffix = ".corrupt";

    // A value of another kind than asked for reads as the default.
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(std::string_view key, std::string value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Replaces the file atomically when something changed. A folder that cannot be written is
    // logged and gives false; the values stay in memory for a later attempt. Writing in the
    // background, Save hands the text to a worker and gives true; a failure is logged from
    // there and the next Save tries again.
    static bool Save();
    // The game writes in the background, for the disk's flush must not hold up a frame; it
    // flushes before it ends.
    static void WriteInBackground(bool background);
    // Waits until the last text handed to the worker is on the disk.
    static void Flush();
    // Forgets the values in memory, unsaved changes too; the next use reads the file again.
    static void Reload();

    static std::filesystem::path FilePath();

private:
    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static LatestTextWriter& BackgroundWriter();
    static Values& Loaded();
    static void Load();
    static const Value* Find(std::string_view key);
    static void Put(std::string_view key, Value value);

    static inline Values values_;
    static inline bool loaded_ = false;
    static inline bool dirty_ = false;
    static inline bool background_ = false;
    // Set by a background write that failed, so that the next Save writes again.
    static inline std::atomic<bool> backgroundFailed_ = false;
    // The values belong to the data folder they were read from.
    static inline std::filesystem::path loadedFolder_;
};

}  // namespace engine
