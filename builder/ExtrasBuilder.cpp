/*
 * Runs the steps for everything besides the books as one chain of &&, so the first failure skips
 * the rest. Steps pass results on through locals captured by reference: the tables and voice
 * settings go to the voice-overs, the texture counts to the palette, and the audio tools to both
 * sound steps. Timed wraps the steps, printing a summary line for each success and putting the
 * step's name before the error of a failure.
 */
#include "builder/ExtrasBuilder.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>

#include "builder/extras/AnimationBuilder.h"
#include "builder/extras/InstrumentTextureBuilder.h"
#include "builder/extras/InterfaceIconBuilder.h"
#include "builder/extras/LocalizationTables.h"
#include "builder/extras/PaletteBuilder.h"
#include "builder/extras/SoundBuilder.h"
#include "builder/extras/SoundRecipe.h"
#include "builder/extras/SoxAudio.h"
#include "builder/extras/VoiceOverBuilder.h"

namespace builder {

namespace {

// Uses the steady clock, which changes to the system time don't affect; 1234 ms gives "1.23 s".
std::string SecondsSince(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    char took[32];
    std::snprintf(took, sizeof took, "%.2f s", seconds.count());
    return took;
}

// Runs one step and reports what it made and how long it took, so that a slow step shows.
bool Timed(const char* step, const std::function<bool(std::string& summary)>& run,
           std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    std::string summary;
    if (!run(summary)) {
        // The step must have put its reason into this same string, which then reads like "palette:
        // reason". A failed step prints no line.
        error = std::string(step) + ": " + error;
        return false;
    }
    std::cout << "extras: " << step << ": " << summary << " in " << SecondsSince(start) << "\n";
    return true;
}

// The summary of the steps that skip what is up to date.
template <class Result>
std::string MadeSummary(const Result& result) {
    // Fits any Result whose made and upToDate are numbers. The interface icons build their own
    // text, since their upToDate is a yes or no for the whole step.
    return std::to_string(result.made) + " made, " + std::to_string(result.upToDate) +
           " up to date";
}

}  // namespace

bool ExtrasBuilder::Build(const BuildSettings& settings, std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    const auto& data = settings.dataDir;
    const auto package = settings.packageDir();
    // A folder for the sound and voice-over steps, kept apart from the package and the server's
    // folder.
    const auto work = settings.outDir / "extras-work";

    // Declared outside the chain because the first step fills them and the voice-over step, the
    // last, still reads them.
    std::optional<LocalizationTables> tables;
    std::optional<VoiceSettings> voices;
    InstrumentTextureBuilder::Result textures;
    // Filled by Detect in the middle of the chain, ahead of the two steps that use it. Detect runs
    // outside Timed, so its error carries no step name.
    SoxAudio audio;
    const bool built =
        Timed(
            "localization",
            [&](std::string& summary) {
                tables = LocalizationTables::Load(data / "localization", error);
                // The voices are loaded only when the tables were, so testing voices below covers
                // both, and tables can be dereferenced there.
                voices = tables ? VoiceSettings::Load(data / "voices.json", error) : std::nullopt;
                // The tables are checked against the languages the voices name before they are
                // copied, so an incomplete set does not reach the package.
                if (!voices || !tables->CheckComplete(voices->Languages(), error) ||
                    !tables->CopyTo(package / "localization", error)) {
                    return false;
                }
                summary = std::to_string(tables->files().size()) + " tables";
                return true;
            },
            error) &&
        Timed(
            "instrument textures",
            [&](std::string& summary) {
                // Fills the wallpaper and sparkle counts that the palette step takes, so this step
                // has to come first.
                if (!InstrumentTextureBuilder::Build(data / "instruments.json", package, textures,
                                                     error)) {
                    return false;
                }
                summary = std::to_string(textures.wallpapers) + " wallpapers, " +
                          std::to_string(textures.sparkles) + " sparkles, " +
                          std::to_string(textures.glitterFrames) + " glitter frames";
                return true;
            },
            error) &&
        Timed(
            "palette",
            [&](std::string& summary) {
                // Set ahead of the call because the call's result is returned directly; Timed
                // ignores the summary on failure.
                summary = "PaletteData.json";
                return PaletteBuilder::Build(data / "PaletteData.json", textures.wallpapers,
                                             textures.sparkles, package, settings.serverDir(),
                                             error);
            },
            error) &&
        Timed(
            "animations",
            [&](std::string& summary) {
                AnimationBuilder::Result result;
                if (!AnimationBuilder::Build(data, settings.artDir, package, result, error)) {
                    return false;
                }
                summary = std::to_string(result.armatures) + " armatures, " +
                          std::to_string(result.animators) + " animators, " +
                          std::to_string(result.sprites) + " sprites";
                return true;
            },
            error) &&
        Timed(
            "interface icons",
            [&](std::string& summary) {
                InterfaceIconBuilder::Result result;
                if (!InterfaceIconBuilder::Build(data / "interface.json", settings.artDir, package,
                                                 result, error)) {
                    return false;
                }
                summary = std::to_string(result.rendered) + " from the art, " +
                          std::to_string(result.drawn) + " drawn" +
                          (result.upToDate ? ", up to date" : "");
                return true;
            },
            error) &&
        SoxAudio::Detect(audio, error) &&
        Timed(
            "sounds",
            [&](std::string& summary) {
                const auto recipes = SoundRecipe::LoadAll(data / "sounds.json", error);
                SoundBuilder::Result result;
                // Recipes that failed to load end the step before they are dereferenced.
                // SoundBuilder gets the path of the recipe file as well as its parsed content.
                if (!recipes || !SoundBuilder::Build(*recipes, data / "sounds.json", audio, package,
                                                     work, result, error)) {
                    return false;
                }
                summary = MadeSummary(result);
                return true;
            },
            error) &&
        Timed(
            "voice-overs",
            [&](std::string& summary) {
                VoiceOverBuilder::Result result;
                // Dereferencing voices and tables relies on the localization step having
                // succeeded, which the chain ensures. Run before that step, this would read empty
                // optionals.
                if (!VoiceOverBuilder::Build(*voices, data / "voices.json", *tables, audio, package,
                                             work, result, error)) {
                    return false;
                }
                summary = MadeSummary(result);
                return true;
            },
            error);
    // The total time covers the whole chain and is printed only when every step succeeded;
    // otherwise error holds the first failure.
    if (built) {
        std::cout << "extras: done in " << SecondsSince(start) << "\n";
    }
    return built;
}

}  // namespace builder
