/*
 * Turns recipes into finished audio files by running sox once per track and once more to mix.
 * Build skips the outputs that are up to date and hands the rest to the work pool as jobs. A job
 * runs MakeOne, which writes the tracks to the work folder, mixes them into a part file beside the
 * output and renames it into place. Recipe names must be unique, since they name both the tracks
 * and the output.
 */
#include "builder/extras/SoundBuilder.h"

#include <functional>
#include <system_error>

#include "builder/WorkPool.h"
#include "builder/extras/OutputFreshness.h"
#include "builder/extras/ProcessRunner.h"

namespace builder {

namespace {

bool MakeOne(const SoundRecipe& recipe, const std::filesystem::path& output,
             const std::filesystem::path& workDir, const SoxAudio& audio, std::string& error) {
    std::vector<std::string> mix{"sox", "-V1"};
    // sox refuses to mix fewer than two inputs, so a single track is passed through without -m.
    if (recipe.tracks.size() > 1) {
        mix.push_back("-m");
    }
    std::vector<std::filesystem::path> trackFiles;
    for (size_t i = 0; i < recipe.tracks.size(); ++i) {
        const auto effects = recipe.TrackEffects(i, error);
        if (!effects) {
            return false;
        }
        const auto trackFile = workDir / (recipe.name + "_" + std::to_string(i) + ".wav");
        std::vector<std::string> synth{"sox", "-V1", "-n", "-r", "44100",
                                       "-c",  "1",   "-b", "16", trackFile.string()};
        synth.insert(synth.end(), effects->begin(), effects->end());
        if (!ProcessRunner::Run(synth, nullptr, error)) {
            return false;
        }
        trackFiles.push_back(trackFile);
        mix.push_back(trackFile.string());
    }
    const auto part = SoxAudio::PartOf(output);
    for (std::string& argument : audio.OutputArguments(part)) {
        mix.push_back(std::move(argument));
    }
    for (std::string& effect : recipe.FinalEffects()) {
        mix.push_back(std::move(effect));
    }
    const bool mixed = ProcessRunner::Run(mix, nullptr, error);
    std::error_code code;
    // The tracks go whether or not the mix worked; a failed removal is ignored, as rename sets
    // code afresh.
    for (const auto& trackFile : trackFiles) {
        std::filesystem::remove(trackFile, code);
    }
    if (!mixed) {
        return false;
    }
    // part lies in the same folder as output, so the rename swaps in the complete file in one
    // step.
    std::filesystem::rename(part, output, code);
    if (code) {
        error = "cannot move " + part.string() + " into place: " + code.message();
        return false;
    }
    return true;
}

}  // namespace

bool SoundBuilder::Build(const std::vector<SoundRecipe>& recipes,
                         const std::filesystem::path& recipeFile, const SoxAudio& audio,
                         const std::filesystem::path& packageDir,
                         const std::filesystem::path& workDir, Result& result, std::string& error) {
    const auto folder = packageDir / "sounds";
    const auto tracks = workDir / "sounds";
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    std::filesystem::create_directories(tracks, code);
    if (code) {
        error = "cannot create " + folder.string() + ": " + code.message();
        return false;
    }
    std::vector<std::function<bool(std::string & error)>> jobs;
    for (const SoundRecipe& recipe : recipes) {
        const auto output = folder / (recipe.name + "." + audio.extension());
        // The recipe file is the only input compared, so an edit to one recipe puts the other
        // sounds out of date too.
        if (OutputFreshness::IsUpToDate(output, {recipeFile})) {
            ++result.upToDate;
            continue;
        }
        ++result.made;
        // output is copied because it ends with the loop pass; the references need the recipes,
        // tracks and audio to live until the pool is done.
        jobs.push_back([&recipe, output, &tracks, &audio](std::string& jobError) {
            if (MakeOne(recipe, output, tracks, audio, jobError)) {
                return true;
            }
            jobError = "sound " + output.string() + ": " + jobError;
            return false;
        });
    }
    return WorkPool::Run(
        jobs.size(), WorkPool::ProcessThreads(),
        [&jobs](size_t index, std::string& jobError) { return jobs[index](jobError); }, error);
}

}  // namespace builder
