/*
 * Turns localized texts into speech files: VoiceSettings::Load reads and checks the voices and
 * spoken keys, and Build then pairs each voice with each key. Build first has the tables checked
 * for those texts, then queues a job for each output that is older than its inputs. Each job goes
 * through MakeOne, which lets espeak-ng write a raw WAV, has sox convert it to a part file and
 * renames that to the final name. The jobs run on the work pool, and a failure comes back as false
 * with the reason in error.
 */
#include "builder/extras/VoiceOverBuilder.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "builder/WorkPool.h"
#include "builder/extras/OutputFreshness.h"
#include "builder/extras/ProcessRunner.h"
#include "engine/assets/SafeName.h"

namespace builder {

namespace {

// Runs the two programs in sequence, as sox reads the file that espeak-ng has just written.
// rawFile is only scratch space and is removed once the conversion is done, while output appears
// through the final rename.
bool MakeOne(const VoiceSettings::Voice& voice, const std::string& text,
             const std::filesystem::path& output, const std::filesystem::path& rawFile,
             const SoxAudio& audio, std::string& error) {
    // "--" ends espeak-ng's options, so a text that starts with "-" is spoken, not obeyed.
    if (!ProcessRunner::Run(
            {"espeak-ng", "-v", voice.espeakVoice, "-s", std::to_string(voice.speed), "-p",
             std::to_string(voice.pitch), "-w", rawFile.string(), "--", text},
            nullptr, error)) {
        return false;
    }
    // sox writes to the part path, not to output, so a conversion that breaks off midway leaves no
    // half-written file under the name that the freshness test looks at.
    const auto part = SoxAudio::PartOf(output);
    std::vector<std::string> sox{"sox", "-V1", rawFile.string()};
    // The order matters to sox: the input comes first, then the output with its format arguments,
    // and the effects after them.
    for (std::string& argument : audio.OutputArguments(part)) {
        sox.push_back(std::move(argument));
    }
    // A short lead-in keeps the first syllable from being clipped when the channel starts.
    for (const char* effect : {"gain", "-n", "-1", "pad", "0.05", "0.15"}) {
        sox.push_back(effect);
    }
    if (!ProcessRunner::Run(sox, nullptr, error)) {
        return false;
    }
    std::error_code code;
    // A rename that fails leaves the part file where it was, so its presence afterwards is the
    // sign of failure. The error code cannot serve for that, because the removal of the raw file
    // overwrites it.
    std::filesystem::rename(part, output, code);
    std::filesystem::remove(rawFile, code);
    if (std::filesystem::exists(part)) {
        error = "cannot move " + part.string() + " into place";
        return false;
    }
    return true;
}

}  // namespace

// One entry per voice, in the order of the settings, with repeated languages kept.
std::vector<std::string> VoiceSettings::Languages() const {
    std::vector<std::string> languages;
    for (const Voice& voice : voices) {
        languages.push_back(voice.language);
    }
    return languages;
}

std::optional<VoiceSettings> VoiceSettings::Load(const std::filesystem::path& file,
                                                 std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken JSON gives a discarded value, which the next check turns
    // into an error message.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    const auto fail = [&](const std::string& reason) {
        error = file.string() + ": " + reason;
        return std::nullopt;
    };
    if (!in || json.is_discarded() || !json.is_object()) {
        return fail("not a JSON object");
    }
    // contains comes before each lookup because operator[] on a const JSON object must not be
    // given a missing key.
    if (!json.contains("voices") || !json["voices"].is_array() || !json.contains("spoken") ||
        !json["spoken"].is_array()) {
        return fail("needs the arrays \"voices\" and \"spoken\"");
    }
    VoiceSettings settings;
    for (const auto& entry : json["voices"]) {
        // A missing field falls back to a JSON null, which is not a string, so absent and wrongly
        // typed fields fail the same test.
        if (!entry.is_object() || !entry.value("language", nlohmann::json()).is_string() ||
            !entry.value("voice", nlohmann::json()).is_string()) {
            return fail("every voice needs a \"language\" and a \"voice\"");
        }
        Voice voice;
        voice.language = entry["language"].get<std::string>();
        voice.espeakVoice = entry["voice"].get<std::string>();
        // Speed and pitch are optional: the fallback is the value the new Voice already holds, 150
        // and 50.
        voice.speed = entry.value("speed", voice.speed);
        voice.pitch = entry.value("pitch", voice.pitch);
        // The language becomes a folder name, so it has to be a safe one. A voice that starts with
        // "-" would look like an option on espeak-ng's command line.
        if (!engine::SafeName::IsSafe(voice.language) || voice.espeakVoice.empty() ||
            voice.espeakVoice.front() == '-') {
            return fail("voice \"" + voice.language + "\" has an unusable language or voice");
        }
        settings.voices.push_back(std::move(voice));
    }
    for (const auto& key : json["spoken"]) {
        // The key becomes a file name, so it must be a safe one.
        if (!key.is_string() || !engine::SafeName::IsSafe(key.get<std::string>())) {
            return fail("spoken keys must be safe names: " + key.dump());
        }
        settings.spoken.push_back(key.get<std::string>());
    }
    return settings;
}

bool VoiceOverBuilder::Build(const VoiceSettings& settings,
                             const std::filesystem::path& settingsFile,
                             const LocalizationTables& tables, const SoxAudio& audio,
                             const std::filesystem::path& packageDir,
                             const std::filesystem::path& workDir, Result& result,
                             std::string& error) {
    // This has to come first: the loop below dereferences what Find returns without testing it,
    // and relies on a text being there for each language and key.
    if (!tables.CheckHas(settings.spoken, settings.Languages(), error)) {
        return false;
    }
    // The settings file and all tables count as inputs of each output, so a change to one table
    // renews the files of the other languages too.
    std::vector<std::filesystem::path> inputs{settingsFile};
    for (const auto& file : tables.files()) {
        inputs.push_back(file.path);
    }

    std::vector<std::function<bool(std::string & error)>> jobs;
    std::error_code code;
    for (const VoiceSettings::Voice& voice : settings.voices) {
        const auto folder = packageDir / "voice" / voice.language;
        const auto rawFolder = workDir / "voice" / voice.language;
        std::filesystem::create_directories(folder, code);
        std::filesystem::create_directories(rawFolder, code);
        if (code) {
            error = "cannot create " + folder.string() + ": " + code.message();
            return false;
        }
        for (const std::string& key : settings.spoken) {
            const auto output = folder / (key + "." + audio.extension());
            if (OutputFreshness::IsUpToDate(output, inputs)) {
                ++result.upToDate;
                continue;
            }
            // Counted when the job is queued, so the number includes files whose job fails later.
            ++result.made;
            const std::string text = *tables.Find(voice.language, key);
            // The text and paths are copied because they are locals of this loop, and the job runs
            // after it has ended. voice and audio are held by reference, as they belong to the
            // caller and outlive this call.
            jobs.push_back([&voice, text, output, raw = rawFolder / (key + ".wav"),
                            &audio](std::string& jobError) {
                if (MakeOne(voice, text, output, raw, audio, jobError)) {
                    return true;
                }
                jobError = "voice-over " + output.string() + ": " + jobError;
                return false;
            });
        }
    }
    return WorkPool::Run(
        jobs.size(), WorkPool::ProcessThreads(),
        [&jobs](size_t index, std::string& jobError) { return jobs[index](jobError); }, error);
}

}  // namespace builder
