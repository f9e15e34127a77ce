/*
 * Reads one animation file and tests it against the engine's parsers. Load comes first: it parses
 * the JSON, fills the sprite list, checks each sprite's values and stores the data member as text.
 * Check then parses that text as an armature or an animator, looks up the required names, and
 * compares the sprites the data uses with the list.
 */
#include "builder/extras/AnimationDescription.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ArmatureData.h"
#include "engine/assets/SafeName.h"

namespace builder {

namespace {

using ordered_json = nlohmann::ordered_json;

// Limits the finished sprite, not the rendering it is cut from: 1024 with a crop width of 0.25 is
// cut from one 4096 wide.
constexpr int kMaxSpriteSide = 1024;

// name, art and size are required: at() throws when one is absent, and Load turns that into an
// error. Optional members that are absent keep the defaults of SpriteArt.
AnimationDescription::SpriteArt ParseSprite(const ordered_json& json) {
    AnimationDescription::SpriteArt sprite;
    sprite.name = json.at("name").get<std::string>();
    sprite.art = json.at("art").get<std::string>();
    const auto& size = json.at("size");
    sprite.width = size.at(0).get<int>();
    sprite.height = size.at(1).get<int>();
    sprite.margin = json.value("margin", sprite.margin);
    if (json.contains("crop")) {
        for (size_t i = 0; i < 4; ++i) {
            sprite.crop[i] = json["crop"].at(i).get<float>();
        }
    }
    sprite.flipX = json.value("flipX", false);
    if (json.contains("pivot")) {
        sprite.pivot = {json["pivot"].at(0).get<float>(), json["pivot"].at(1).get<float>()};
    }
    return sprite;
}

// Returns the reason for refusal, or an empty string when the sprite passes.
std::string CheckSprite(const AnimationDescription::SpriteArt& sprite) {
    if (!engine::SafeName::IsSafe(sprite.name)) {
        return "sprite \"" + sprite.name + "\" is not a safe name";
    }
    // Upper-case hex digits and hyphens pass, so 1F381 does and 1f381 does not. The code becomes
    // part of a file path, and this rule keeps slashes and dots out of it.
    if (sprite.art.empty() ||
        sprite.art.find_first_not_of("0123456789ABCDEF-") != std::string::npos) {
        return "sprite \"" + sprite.name + "\" names the art \"" + sprite.art +
               "\"; code points such as 1F381 are needed";
    }
    // A margin of 0.5 on both edges would leave no room for the picture.
    if (sprite.width < 1 || sprite.height < 1 || sprite.width > kMaxSpriteSide ||
        sprite.height > kMaxSpriteSide || sprite.margin < 0 || sprite.margin >= 0.5f) {
        return "sprite \"" + sprite.name + "\" has an unusable size or margin";
    }
    const auto& [x, y, w, h] = sprite.crop;
    // The sums get a tolerance of 0.0001, since fractions that add up to 1 on paper can come out
    // slightly above it as floats.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > 1.0001f || y + h > 1.0001f) {
        return "sprite \"" + sprite.name + "\" crops outside its picture";
    }
    return {};
}

// The sprite names an animator's sprite curves use.
std::vector<std::string> AnimatorSprites(const ordered_json& data) {
    // A missing array counts as empty, and keys without a string value are skipped. Repeated names
    // stay in the list, which makes no difference to the lookup in Check.
    std::vector<std::string> names;
    for (const auto& clip : data.value("clips", ordered_json::array())) {
        for (const auto& curve : clip.value("curves", ordered_json::array())) {
            if (curve.value("property", std::string()) != "sprite") {
                continue;
            }
            for (const auto& key : curve.value("keys", ordered_json::array())) {
                if (key.contains("value") && key["value"].is_string()) {
                    names.push_back(key["value"].get<std::string>());
                }
            }
        }
    }
    return names;
}

}  // namespace

std::optional<AnimationDescription> AnimationDescription::Load(const std::filesystem::path& file,
                                                               std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad text gives a discarded value. The ordered type keeps members
    // as they were written, so the text dumped into data has the same order.
    const ordered_json json = ordered_json::parse(text.str(), nullptr, false);
    if (!in || json.is_discarded() || !json.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    AnimationDescription description;
    description.name = file.stem().string();
    // Missing members and wrong types throw in here and end as an error message.
    try {
        const std::string kind = json.at("kind").get<std::string>();
        if (kind != "armature" && kind != "animator") {
            error = file.string() + ": \"kind\" is \"armature\" or \"animator\"";
            return std::nullopt;
        }
        description.kind = kind == "armature" ? Kind::ARMATURE : Kind::ANIMATOR;
        description.required = json.at("requires").get<std::vector<std::string>>();
        for (const auto& sprite : json.at("sprites")) {
            description.sprites.push_back(ParseSprite(sprite));
        }
        description.data = json.at("data").dump(1);
    } catch (const nlohmann::json::exception& exception) {
        error = file.string() + ": " + exception.what();
        return std::nullopt;
    }
    for (const SpriteArt& sprite : description.sprites) {
        if (const std::string reason = CheckSprite(sprite); !reason.empty()) {
            error = file.string() + ": " + reason;
            return std::nullopt;
        }
    }
    return description;
}

bool AnimationDescription::Check(std::string& error) const {
    const std::string fileName = name + ".json";
    std::set<std::string> known;
    for (const SpriteArt& sprite : sprites) {
        if (!known.insert(sprite.name).second) {
            error = fileName + ": the sprite \"" + sprite.name + "\" is listed twice";
            return false;
        }
    }
    std::vector<std::string> used;
    if (kind == Kind::ARMATURE) {
        const auto armature = engine::ArmatureData::Parse(data, fileName, error);
        if (!armature) {
            return false;
        }
        for (const std::string& animation : required) {
            if (armature->FindAnimation(animation) < 0) {
                error = fileName + ": no animation \"" + animation + "\"";
                return false;
            }
        }
        used = armature->sprites;
    } else {
        const auto controller = engine::AnimatorController::Parse(data, fileName, error);
        if (!controller) {
            return false;
        }
        for (const std::string& trigger : required) {
            const int index = controller->FindParameter(trigger);
            // The name alone is not enough: a parameter of another type is refused too.
            if (index < 0 || controller->parameters()[static_cast<size_t>(index)].type !=
                                 engine::AnimatorParameterType::TRIGGER) {
                error = fileName + ": no trigger \"" + trigger + "\"";
                return false;
            }
        }
        // This parse can throw on bad text, but data as filled by Load is what dump produced.
        used = AnimatorSprites(ordered_json::parse(data));
    }
    // Checked one way only: a listed sprite that the data never uses is accepted.
    for (const std::string& sprite : used) {
        if (!known.contains(sprite)) {
            error = fileName + ": the sprite \"" + sprite + "\" is not among \"sprites\"";
            return false;
        }
    }
    return true;
}

}  // namespace builder
