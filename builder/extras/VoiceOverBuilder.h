#pragma once
// Speaks the localization entries that the helper and the tutorials say aloud with espeak-ng,
// one file per language and key, converted by sox: package/voice/<language>/<key>.<ext>.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "builder/extras/LocalizationTables.h"
#include "builder/extras/SoxAudio.h"

namespace builder {

// content/data/voices.json: which espeak-ng voice speaks each language, and which keys are
// spoken.
struct VoiceSettings {
    struct Voice {
        std::string language;
        std::string espeakVoice;
        // Words a minute and pitch 0..99, espeak-ng's -s and -p.
        int speed = 150;
        int pitch = 50;
    };

    std::vector<Voice> voices;
    std::vector<std::string> spoken;

    std::vector<std::string> Languages() const;

    [[nodiscard]] static std::optional<VoiceSettings> Load(const std::filesystem::path& file,
                                                           std::string& error);
};

class VoiceOverBuilder {
public:
    struct Result {
        int made = 0;
        int upToDate = 0;
    };

    // A file newer than the settings and every table is kept. workDir holds espeak-ng's raw
    // output while a file is made.
    [[nodiscard]] static bool Build(const VoiceSettings& settings,
                                    const std::filesystem::path& settingsFile,
                                    const LocalizationTables& tables, const SoxAudio& audio,
                                    const std::filesystem::path& packageDir,
                                    const std::filesystem::path& workDir, Result& result,
                                    std::string& error);
};

}  // namespace builder
