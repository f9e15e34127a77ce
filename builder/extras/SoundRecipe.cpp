/*
 * Reads sound recipes from JSON and translates them into sox arguments. LoadAll checks the entries
 * and runs TrackEffects on their tracks as a trial, so a bad note stops the loading rather than a
 * later build. TrackEffects splits a raw chain with Words, or sends the words of a melody through
 * ParseNote and strings the notes together as sox effects. Loading stops at the first error and
 * then gives no recipes at all.
 */
#include "builder/extras/SoundRecipe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/SafeName.h"

namespace builder {

namespace {

constexpr std::array<const char*, 10> kVoices{"sine",      "square",    "triangle", "sawtooth",
                                              "trapezium", "exp",       "pluck",    "noise",
                                              "pinknoise", "brownnoise"};

// Splits at white space alone, with no quoting, so a single sox argument cannot contain a space.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string Number(double value) {
    std::array<char, 32> text{};
    // Four significant digits: a third of a second becomes "0.3333".
    std::snprintf(text.data(), text.size(), "%.4g", value);
    return text.data();
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A note is "r" (a rest) or a pitch such as "C4", "F#3" or "Bb5", optionally followed by ":" and
// its length in beats ("C4:2", "r:0.5").
bool ParseNote(const std::string& word, std::string& pitch, double& beats) {
    const size_t colon = word.find(':');
    pitch = word.substr(0, colon);
    beats = 1.0;
    if (colon != std::string::npos) {
        const std::string_view length = std::string_view(word).substr(colon + 1);
        const size_t dot = length.find('.');
        // Both sides of a dot need digits, so "2.", ".5", "-1" and "1e3" are refused before stod
        // sees them.
        if (!IsDigits(length.substr(0, dot)) ||
            (dot != std::string_view::npos && !IsDigits(length.substr(dot + 1)))) {
            return false;
        }
        beats = std::stod(std::string(length));
    }
    if (pitch == "r") {
        return true;
    }
    // "F#3" has three characters with the sign in the middle. A flat is a small b, and octaves go
    // from 0 to 8.
    const bool accidental = pitch.size() == 3 && (pitch[1] == '#' || pitch[1] == 'b');
    return (pitch.size() == 2 || accidental) && pitch[0] >= 'A' && pitch[0] <= 'G' &&
           pitch.back() >= '0' && pitch.back() <= '8';
}

}  // namespace

std::optional<std::vector<std::string>> SoundRecipe::TrackEffects(size_t index,
                                                                  std::string& error) const {
    const Track& track = tracks.at(index);
    if (!track.chain.empty()) {
        return Words(track.chain);
    }
    std::vector<std::string> effects;
    for (const std::string& word : Words(track.notes)) {
        std::string pitch;
        double beats = 1.0;
        if (!ParseNote(word, pitch, beats)) {
            error = "sound \"" + name + "\": \"" + word + "\" is not a note";
            return std::nullopt;
        }
        const double length = beat * beats;
        if (!effects.empty()) {
            // ":" starts sox's next chain, so it goes between notes and not before the first. With
            // a beat of 0.25, voice sine and gain 0, "C4:2 r" gives: synth 0.5 sine C4 fade 0.005
            // 0.5 0.3 gain 0 : trim 0 0.25.
            effects.push_back(":");
        }
        if (pitch == "r") {
            // Trimming nothing gives silence of that length.
            effects.insert(effects.end(), {"trim", "0", Number(length)});
            continue;
        }
        // A short attack and a long release keep each note from clicking.
        effects.insert(effects.end(),
                       {"synth", Number(length), track.voice, pitch, "fade", "0.005",
                        Number(length), Number(length * 0.6), "gain", Number(track.gain)});
    }
    // Notes made up of spaces alone pass as a melody in LoadAll and are caught here.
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
    // The order of the tests matters: parse was told not to throw and gives a discarded value
    // instead, and [] on a constant object needs the key to exist.
    if (!in || json.is_discarded() || !json.is_object() || !json.contains("sounds") ||
        !json["sounds"].is_array()) {
        error = file.string() + ": needs an object with the array \"sounds\"";
        return std::nullopt;
    }
    const double defaultBeat = json.value("beat", 0.25);
    std::vector<SoundRecipe> recipes;
    std::set<std::string> names;
    for (const auto& entry : json["sounds"]) {
        SoundRecipe recipe;
        const auto fail = [&](const std::string& reason) {
            error = file.string() + ": sound \"" + recipe.name + "\": " + reason;
            return std::nullopt;
        };
        try {
            recipe.name = entry.at("name").get<std::string>();
            // value falls back when the key is missing, while at throws; a wrong type throws from
            // both and ends up in the catch below.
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
            // Equal means that both are given or neither is, and both cases are refused.
            if (melody == !track.chain.empty()) {
                return fail("each track has either a \"chain\" or \"notes\"");
            }
            if (melody && std::find(kVoices.begin(), kVoices.end(), track.voice) == kVoices.end()) {
                return fail("\"" + track.voice + "\" is not a sox synth type");
            }
        }
        for (size_t i = 0; i < recipe.tracks.size(); ++i) {
            // This error already names the sound, so only the file is put in front.
            if (!recipe.TrackEffects(i, error)) {
                error = file.string() + ": " + error;
                return std::nullopt;
            }
        }
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

}  // namespace builder
