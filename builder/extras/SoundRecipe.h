#pragma once
// The recipe of one synthesised sound (content/data/sounds.json): tracks that sox makes from
// nothing and mixes, then a last chain of effects. A track is either a raw sox effect chain
// or a melody of note names that becomes one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace builder {

struct SoundRecipe {
    struct Track {
        // sox effects after "-n": "synth 0.05 sine 1800-900 fade 0 0.05 0.04"; ":" starts the
        // next piece, which follows the previous one in time.
        std::string chain;
        // A melody instead: sox's synth type and notes such as "C4 E4:2 r G#4" (":N" lasts N
        // beats, "r" is a rest).
        std::string voice;
        std::string notes;
        double gain = 0;
    };

    std::string name;
    // Seconds a beat of a melody lasts.
    double beat = 0.25;
    std::vector<Track> tracks;
    std::string effects;

    // The sox arguments that follow "sox -n -r 44100 -c 1 FILE" for one track; none, with the
    // reason, for a melody that does not parse.
    [[nodiscard]] std::optional<std::vector<std::string>> TrackEffects(size_t track,
                                                                       std::string& error) const;
    std::vector<std::string> FinalEffects() const;

    // Every recipe of the file; none, with the reason naming the recipe, when one is malformed.
    [[nodiscard]] static std::optional<std::vector<SoundRecipe>> LoadAll(
        const std::filesystem::path& file, std::string& error);
};

}  // namespace builder
