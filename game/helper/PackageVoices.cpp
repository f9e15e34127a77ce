/*
 * Builds one language's voice record from its package folder. The language code is checked as a
 * folder name, then the folder itself is checked, and then each clip is requested under a fixed
 * key through the run's asset cache. Only the first two checks can refuse the whole record.
 */
#include "game/helper/PackageVoices.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/SafeName.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/RunAssetCache.h"

namespace game {

namespace {

constexpr int kJoyVoices = 4;

}  // namespace

std::optional<VoiceOverStorageData> PackageVoices::Load(const std::string& language) {
    // The code comes from the device's settings and becomes a folder name.
    if (!engine::SafeName::IsSafe(language)) {
        engine::Log::Warning("No voice for the language code \"" + language + "\"");
        return std::nullopt;
    }
    const std::filesystem::path folder = engine::Paths::packageFolder() / "voice" / language;
    // The overload with an error code reports a file system failure as false instead of throwing,
    // so it ends like a missing folder.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        engine::Log::Warning("No voice folder for " + language + ": " + folder.string());
        return std::nullopt;
    }
    // The key "box_shake" for language "en" becomes voice/en/box_shake.ogg. The inner lambda holds
    // the path by reference, so it must not be kept beyond this call.
    auto clip = [&folder](const std::string& key) {
        const std::string path = (folder / (key + ".ogg")).string();
        return RunAssetCache::Sound(path, [&path] { return engine::AudioClip::Load(path); });
    };
    VoiceOverStorageData record;
    record.localizationCode = language;
    record.voiceStart = clip("voice_start");
    record.boxShake = clip("box_shake");
    record.boxGrow = clip("box_grow");
    record.boxUnpacked = clip("box_unpacked");
    record.voicePetLobby = clip("voice_pet_lobby");
    record.voicePetCatalog = clip("voice_pet_catalog");
    record.voicePetColoringInstrument = clip("voice_pet_coloring_instrument");
    record.voicePetColoringColor = clip("voice_pet_coloring_color");
    record.voicePetColoringSlide = clip("voice_pet_coloring_slide");
    // Asks for helper_joy_0 to helper_joy_3.
    for (int i = 0; i < kJoyVoices; ++i) {
        // A missing joy voice leaves the others to draw from.
        if (auto joy = clip("helper_joy_" + std::to_string(i))) {
            record.helperJoy.push_back(std::move(joy));
        }
    }
    return record;
}

}  // namespace game
