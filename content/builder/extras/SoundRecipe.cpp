/*
 * Loads sound descriptions from JSON and turns them into argument lists for sox effects. LoadAll
 * checks each entry and calls TrackEffects once per track as a trial, so that a wrong note is
 * reported at loading time. TrackEffects either splits a ready-made chain into words or translates
 * a melody note by note, and FinalEffects splits the effects that belong to the sound as a whole.
 * Failures return no value and put the reason in error.
 */
#include "content/builder/extras/SoundRecipe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/SafeName.h"

namespace {

constexpr std::array<const char*, 10> kVoices{"sine",      "square",    "triangle", "sawtooth",
                                              "trapezium", "exp",       "pluck",    "noise",
                                              "pinknoise", "brownnoise"};

// Splits at white space only; quotes have no special meaning, so an argument cannot contain a
// space.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Four significant digits keep the arguments short: 0.375 stays as it is, and a third becomes
// 0.3333.
std::string Number(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.4g", value);
    return text.data();
}

}  // namespace

std::optional<std::vector<std::string>> SoundRecipe::TrackEffects(size_t index,
                                                                  std::string& error) const {
    // at throws for an index outside the tracks, so callers must stay within them.
    const Track& track = tracks.at(index);
    if (!track.chain.empty()) {
        return Words(track.chain);
    }
    // A word is "r" for a rest or a note such as "C#4", with an optional length in beats after a
    // colon. Group 1 is the pitch and group 2 the length, which counts as one beat when left out.
    static const std::regex note(R"(^(r|[A-G][#b]?[0-8])(?::([0-9]+(?:\.[0-9]+)?))?$)");
    std::vector<std::string> effects;
    for (const std::string& word : Words(track.notes)) {
        std::smatch match;
        if (!std::regex_match(word, match, note)) {
            error = "sound \"" + name + "\": \"" + word + "\" is not a note";
            return std::nullopt;
        }
        // With a beat of 0.25 s, "C#4:1.5" lasts 0.375 s, and its release below takes 0.6 of that,
        // 0.225 s.
        const double length = beat * (match[2].matched ? std::stod(match[2].str()) : 1.0);
        if (!effects.empty()) {
            // In sox a lone ":" ends one effects chain and starts the next, which makes the notes
            // sound one after another. It goes between notes, so not before the first.
            effects.push_back(":");
        }
        if (match[1] == "r") {
            // Trimming nothing gives silence of that length.
            effects.insert(effects.end(), {"trim", "0", Number(length)});
            continue;
        }
        // A short attack and a long release keep each note from clicking.
        effects.insert(effects.end(),
                       {"synth", Number(length), track.voice, match[1].str(), "fade", "0.005",
                        Number(length), Number(length * 0.6), "gain", Number(track.gain)});
    }
    if (effects.empty()) {
        error = "sound \"" + name + "\" has a melody without notes";
        return std::nullopt;
    }
    return effects;
}

std::vector<std::string> SoundRecipe::FinalEffects() const {
    return Words(effects);
}

std::optional<std::vector<SoundRecipe>> SoundRecipe::LoadAll(const std::filesystem::path& file,
                                                             std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || json.is_discarded() || !json.is_object() || !json.contains("sounds") ||
        !json["sounds"].is_array()) {
        error = file.string() + ": needs an object with the array \"sounds\"";
        return std::nullopt;
    }
    // A sound's own beat wins over the file's, and 0.25 seconds applies when neither is given.
    const double defaultBeat = json.value("beat", 0.25);
    std::vector<SoundRecipe> recipes;
    std::set<std::string> names;
    for (const auto& entry : json["sounds"]) {
        SoundRecipe recipe;
        const auto fail = [&](const std::string& reason) {
            error = file.string() + ": sound \"" + recipe.name + "\": " + reason;
            return std::nullopt;
        };
        // at throws for a missing key and value for a wrong type, so one handler covers the fields
        // of the entry. The name is read first, so that later messages can say which sound is
        // meant.
        try {
            recipe.name = entry.at("name").get<std::string>();
            recipe.beat = entry.value("beat", defaultBeat);
            recipe.effects = entry.value("effects", std::string());
            for (const auto& trackJson : entry.at("tracks")) {
                Track track;
                track.chain = trackJson.value("chain", std::string());
                track.voice = trackJson.value("voice", std::string());
                track.notes = trackJson.value("notes", std::string());
                track.gain = trackJson.value("gain", 0.0);
                recipe.tracks.push_back(std::move(track));
            }
        } catch (const nlohmann::json::exception& exception) {
            return fail(exception.what());
        }
        // The name becomes the file name.
        if (!engine::SafeName::IsSafe(recipe.name) || !names.insert(recipe.name).second) {
            return fail("the name must be a safe name, used once");
        }
        if (recipe.tracks.empty() || recipe.beat <= 0) {
            return fail("needs tracks and a beat above zero");
        }
        for (const Track& track : recipe.tracks) {
            const bool melody = !track.notes.empty();
            // True when both are given and also when neither is, so exactly one of them passes.
            if (melody == !track.chain.empty()) {
                return fail("each track has either a \"chain\" or \"notes\"");
            }
            // Only melodies use the voice, so a track with a chain may leave it out.
            if (melody && std::find(kVoices.begin(), kVoices.end(), track.voice) == kVoices.end()) {
                return fail("\"" + track.voice + "\" is not a sox synth type");
            }
        }
        for (size_t i = 0; i < recipe.tracks.size(); ++i) {
            // The effects are thrown away here; only the check of the notes counts. The message
            // already names the sound, so just the file is put in front.
            if (!recipe.TrackEffects(i, error)) {
                error = file.string() + ": " + error;
                return std::nullopt;
            }
        }
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}
