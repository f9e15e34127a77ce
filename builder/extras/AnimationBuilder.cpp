/*
 * Turns the listed animation descriptions into one bundle in two passes. The first loads and
 * checks each description and claims its asset names, so bad data ends the build before a picture
 * is rendered. The second renders the sprites from their SVGs, packs those of one description into
 * a sheet, and adds that PNG and the JSON data to the bundle. The counts in result grow during the
 * second pass, so after a failure they can be partly filled.
 */
#include "builder/extras/AnimationBuilder.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "builder/BundleWriter.h"
#include "builder/PngEncoder.h"
#include "builder/SvgArt.h"
#include "builder/extras/AnimationDescription.h"
#include "builder/extras/SpriteSheet.h"
#include "engine/assets/SafeName.h"

namespace builder {

namespace {

// Renders the whole picture at the size that makes the cropped part exactly the sprite's size.
engine::DecodedImage RenderSprite(const SvgArt& art,
                                  const AnimationDescription::SpriteArt& sprite) {
    // The crop is a fraction of the whole picture, so a sprite 128 wide with a crop width of 0.5
    // needs a rendering 256 wide. The margin, too, is a fraction of this full rendering, not of
    // the cropped sprite.
    const auto& [cx, cy, cw, ch] = sprite.crop;
    const int fullWidth = static_cast<int>(std::lround(sprite.width / cw));
    const int fullHeight = static_cast<int>(std::lround(sprite.height / ch));
    const engine::DecodedImage full =
        art.Render(SvgArt::Layer::BOTH, fullWidth, fullHeight, sprite.margin);
    // A checked crop may reach 1.0001, so the offset is held back to where a whole sprite still
    // fits; otherwise the copy could read past the rendering.
    const int left =
        std::min(static_cast<int>(std::lround(cx * fullWidth)), fullWidth - sprite.width);
    const int top =
        std::min(static_cast<int>(std::lround(cy * fullHeight)), fullHeight - sprite.height);

    engine::DecodedImage image;
    image.width = sprite.width;
    image.height = sprite.height;
    image.channels = 4;
    image.pixels.resize(static_cast<size_t>(sprite.width) * sprite.height * 4);
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            // Mirroring happens inside the crop: at width 64, column 0 reads column 63 of the
            // cropped part. The pivot is not mirrored with it.
            const int sourceX = left + (sprite.flipX ? sprite.width - 1 - x : x);
            const size_t from = (static_cast<size_t>(top + y) * full.width + sourceX) * 4;
            const size_t to = (static_cast<size_t>(y) * sprite.width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                image.pixels[to + c] = full.pixels[from + c];
            }
        }
    }
    return image;
}

}  // namespace

bool AnimationBuilder::Build(const std::filesystem::path& dataDir,
                             const std::filesystem::path& artDir,
                             const std::filesystem::path& packageDir, Result& result,
                             std::string& error) {
    const auto indexFile = dataDir / "animations.json";
    std::ifstream in(indexFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json index = nlohmann::json::parse(text.str(), nullptr, false);
    // The type and key checks must come before the [] and value calls that rely on them. A missing
    // version reads as null and a negative one as signed, so both are refused.
    if (!in || index.is_discarded() || !index.is_object() || !index.contains("animations") ||
        !index["animations"].is_array() ||
        !index.value("version", nlohmann::json()).is_number_unsigned()) {
        error = indexFile.string() + ": needs \"version\" and the array \"animations\"";
        return false;
    }

    std::vector<AnimationDescription> descriptions;
    std::set<std::string> assetNames;
    for (const auto& entry : index["animations"]) {
        const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
        // The name goes into a file path below, so it is checked before Load opens anything.
        if (!engine::SafeName::IsSafe(name + "_sprites")) {
            error = indexFile.string() + ": " + entry.dump() + " is not a safe name";
            return false;
        }
        auto description =
            AnimationDescription::Load(dataDir / "animations" / (name + ".json"), error);
        if (!description || !description->Check(error)) {
            return false;
        }
        // Sheets, data and sprites share one set of names across the whole bundle: a description
        // cat may not hold a sprite cat, nor may two descriptions use the same sprite name.
        for (const std::string& asset : [&] {
                 std::vector<std::string> names{name, name + "_sprites"};
                 for (const auto& sprite : description->sprites) {
                     names.push_back(sprite.name);
                 }
                 return names;
             }()) {
            if (!assetNames.insert(asset).second) {
                error = name + ": the name \"" + asset + "\" is used twice in the bundle";
                return false;
            }
        }
        descriptions.push_back(std::move(*description));
    }

    BundleWriter bundle("animations", index["version"].get<uint32_t>());
    std::map<std::string, std::unique_ptr<SvgArt>> arts;
    for (const AnimationDescription& description : descriptions) {
        SpriteSheet sheet;
        for (const auto& sprite : description.sprites) {
            // Keyed by art code and kept across descriptions, so a picture used by several sprites
            // is loaded once.
            auto& art = arts[sprite.art];
            if (!art) {
                art = SvgArt::Load(SvgArt::FileOf(artDir, sprite.art), error);
                if (!art) {
                    error = description.name + ": sprite " + sprite.name + ": " + error;
                    return false;
                }
            }
            sheet.Add(sprite.name, RenderSprite(*art, sprite), sprite.pivot);
            ++result.sprites;
        }
        std::vector<engine::BundleSubAsset> subAssets;
        // Pack also fills subAssets, so it has to run before the list is moved into the bundle.
        auto png = PngEncoder::Encode(sheet.Pack(subAssets), error);
        if (!png) {
            error = description.name + ": " + error;
            return false;
        }
        bundle.Add(description.name + "_sprites", engine::BundleAssetType::TEXTURE,
                   "sprites/" + description.name + ".png", std::move(*png), std::move(subAssets));
        bundle.Add(description.name, engine::BundleAssetType::JSON,
                   "data/" + description.name + ".json",
                   std::vector<uint8_t>(description.data.begin(), description.data.end()));
        ++(description.kind == AnimationDescription::Kind::ARMATURE ? result.armatures
                                                                    : result.animators);
    }
    std::error_code code;
    // The error_code overload keeps a failure here from throwing; the outcome is what Write
    // returns.
    std::filesystem::create_directories(packageDir, code);
    return bundle.Write(packageDir / "animations", error);
}

}  // namespace builder
