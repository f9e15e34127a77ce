#pragma once
// The audio files the builder writes with sox: OGG Vorbis at 44.1 kHz mono when this sox can
// write it (SDL2_mixer plays it and it is small), 44.1 kHz WAV otherwise.

#include <filesystem>
#include <string>
#include <vector>

namespace builder {

class SoxAudio {
public:
    // Asks sox which formats it writes. False with the reason when sox cannot be run.
    [[nodiscard]] static bool Detect(SoxAudio& audio, std::string& error);

    // "ogg" or "wav", without the dot.
    const std::string& extension() const { return extension_; }
    // The output options and file of a sox command line: type, rate, channels, path.
    std::vector<std::string> OutputArguments(const std::filesystem::path& file) const;
    // Where a file is written before it is renamed into place, so that a build stopped half
    // way never leaves a truncated file that looks up to date.
    static std::filesystem::path PartOf(const std::filesystem::path& file);

private:
    std::string extension_ = "wav";
};

}  // namespace builder
