/*
 * Builds the instruments bundle from one JSON file: wallpaper tiles, sparkles tiles and one
 * glitter sheet. The settings are checked as a group first, then the images are painted, encoded
 * and added, wallpapers before sparkles before glitter. Each tile is a texture of its own, while
 * the glitter frames share one texture as its sub-assets. The bundle is written last, so an
 * earlier failure returns before Write is reached.
 */
#include "builder/extras/InstrumentTextureBuilder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "builder/BundleWriter.h"
#include "builder/PngEncoder.h"
#include "builder/extras/PatternPainter.h"
#include "builder/extras/SpriteSheet.h"

namespace builder {

namespace {

constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;

std::optional<PatternPainter::Rgb> ParseColor(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string text = value.get<std::string>();
    // The search starts at 1 to skip the #. Since just hex digits get through, stoi below cannot
    // throw.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return std::nullopt;
    }
    PatternPainter::Rgb rgb{};
    for (int c = 0; c < 3; ++c) {
        // For #ff8000, c = 1 takes the two characters from position 3, 80, which is 128.
        rgb[c] = static_cast<uint8_t>(std::stoi(text.substr(1 + c * 2, 2), nullptr, 16));
    }
    return rgb;
}

// a and b are written only when both colours parse, so a failed call leaves them as they were.
bool ParseTwoColors(const nlohmann::json& entry, PatternPainter::Rgb& a, PatternPainter::Rgb& b) {
    if (!entry.is_object() || !entry.contains("colors") || !entry["colors"].is_array() ||
        entry["colors"].size() != 2) {
        return false;
    }
    const auto first = ParseColor(entry["colors"][0]);
    const auto second = ParseColor(entry["colors"][1]);
    if (!first || !second) {
        return false;
    }
    a = *first;
    b = *second;
    return true;
}

// The asset name is put before an encoder error, so that the message tells which texture failed.
// The sub-assets are taken by value and moved on into the bundle.
bool AddPng(BundleWriter& bundle, const std::string& name, const std::string& file,
            const engine::DecodedImage& image, std::vector<engine::BundleSubAsset> subAssets,
            std::string& error) {
    auto png = PngEncoder::Encode(image, error);
    if (!png) {
        error = name + ": " + error;
        return false;
    }
    bundle.Add(name, engine::BundleAssetType::TEXTURE, file, std::move(*png), std::move(subAssets));
    return true;
}

}  // namespace

bool InstrumentTextureBuilder::Build(const std::filesystem::path& dataFile,
                                     const std::filesystem::path& packageDir, Result& result,
                                     std::string& error) {
    std::ifstream in(dataFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    // Returns false so that a check can set the error and leave Build in one statement.
    const auto fail = [&](const std::string& reason) {
        error = dataFile.string() + ": " + reason;
        return false;
    };
    if (!in || json.is_discarded() || !json.is_object()) {
        return fail("not a JSON object");
    }
    // Each default lies outside the range checked below, so a missing member is refused by the
    // same test as a bad one.
    const int size = json.value("size", 0);
    const int version = json.value("version", -1);
    const int frames = json.value("glitterFrames", 0);
    if (size < kMinSize || size > kMaxSize || version < 0 || frames < 1 || frames > 64 ||
        !json.contains("wallpapers") || !json["wallpapers"].is_array() ||
        !json.contains("sparkles") || !json["sparkles"].is_array()) {
        return fail(
            "needs \"version\", \"size\" (16..1024), \"glitterFrames\" (1..64), and the "
            "arrays \"wallpapers\" and \"sparkles\"");
    }

    BundleWriter bundle("instruments", static_cast<uint32_t>(version));
    int id = 0;
    for (const auto& entry : json["wallpapers"]) {
        PatternPainter::Rgb back{};
        PatternPainter::Rgb front{};
        const std::string pattern = entry.value("pattern", std::string());
        // Bad colours and a pattern that Wallpaper refuses both end as an empty tile, so one
        // message covers both.
        const auto tile = ParseTwoColors(entry, back, front)
                              ? PatternPainter::Wallpaper(pattern, size, back, front)
                              : std::nullopt;
        if (!tile) {
            return fail("wallpaper " + std::to_string(id) +
                        " needs a known \"pattern\" and two \"#rrggbb\" \"colors\"");
        }
        // The number is the entry's place in the array, so reordering the list renames the
        // textures.
        const std::string name = "wallpaper_" + std::to_string(id++);
        if (!AddPng(bundle, name, "wallpapers/" + name + ".png", *tile, {}, error)) {
            return false;
        }
    }
    result.wallpapers = id;

    id = 0;
    for (const auto& entry : json["sparkles"]) {
        PatternPainter::Rgb from{};
        PatternPainter::Rgb to{};
        if (!ParseTwoColors(entry, from, to)) {
            return fail("sparkles " + std::to_string(id) + " needs two \"#rrggbb\" \"colors\"");
        }
        const std::string name = "sparkles_" + std::to_string(id);
        // The seed follows the entry's position: 1000 for the first, 1002 for the third.
        const auto tile =
            PatternPainter::Sparkles(size, from, to, 1000u + static_cast<uint32_t>(id));
        ++id;
        if (!AddPng(bundle, name, "sparkles/" + name + ".png", tile, {}, error)) {
            return false;
        }
    }
    result.sparkles = id;
    // The check at the top accepts empty arrays; they are refused here.
    if (result.wallpapers == 0 || result.sparkles == 0) {
        return fail("needs at least one wallpaper and one sparkles texture");
    }

    SpriteSheet glitter;
    for (int frame = 0; frame < frames; ++frame) {
        // The frames share the seed 77; just the frame number, 0 to frames - 1, differs between
        // the calls.
        glitter.Add("glitter_" + std::to_string(frame),
                    PatternPainter::GlitterFrame(size, frame, frames, 77u));
    }
    std::vector<engine::BundleSubAsset> subAssets;
    // Pack fills subAssets, and must do so before AddPng takes the list.
    const auto sheet = glitter.Pack(subAssets);
    if (!AddPng(bundle, "glitter", "sparkles/glitter.png", sheet, std::move(subAssets), error)) {
        return false;
    }
    result.glitterFrames = frames;

    std::error_code code;
    // A failure here does not throw; the return value of Write decides the outcome.
    std::filesystem::create_directories(packageDir, code);
    return bundle.Write(packageDir / "instruments", error);
}

}  // namespace builder
