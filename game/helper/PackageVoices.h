#pragma once
// The voice-overs the build puts into the package folder (voice/<language>/<key>.ogg), one
// record per language.

#include <optional>
#include <string>

#include "game/helper/VoiceOverStorageData.h"

namespace game {

class PackageVoices {
public:
    // None, with one line logged, when the package has no folder for the language; a clip
    // that is missing or unreadable is logged (its path) and left none.
    static std::optional<VoiceOverStorageData> Load(const std::string& language);
};

}  // namespace game
