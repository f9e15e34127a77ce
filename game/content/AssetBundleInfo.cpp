/*
 * Takes a '%'-separated bundle reference apart into typed fields, with zero for a version or size
 * that does not parse. FromUrl splits the string, joins the download address from base, platform
 * folder and name, and keeps the type text that the two tests compare.
 */
#include "game/content/AssetBundleInfo.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "game/core/Utility.h"

namespace {

constexpr float kSizeScale = 0.0009765625f;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        // For the last field end is npos, and substr clamps the oversized count to the rest of the
        // text.
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

uint32_t ParseVersion(std::string_view text) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be digits that fit, so "12a" gives 0 and not 12.
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// A size that is not a number, or negative, weighs nothing rather than skewing the progress.
float ParseSize(std::string_view text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0) {
        return 0;
    }
    // Scales by 1/1024: a field of 2048 gives a size of 2.
    return value * kSizeScale;
}

}  // namespace

AssetBundleInfo AssetBundleInfo::FromUrl(const std::string& bundleUrl) {
    AssetBundleInfo info;
    info.rawUrl = bundleUrl;
    const std::vector<std::string> fields = Split(bundleUrl, '%');
    if (fields.size() <= 3) {
        return info;
    }
    info.type = fields[0];
    info.name = fields[2];
    // No separator is added after the base, so the base has to bring its own.
    info.url = fields[1] + Utility::GetPlatformForAssetBundles() + "/" + fields[2];
    info.version = ParseVersion(fields[3]);
    if (fields.size() == 5) {
        info.size = ParseSize(fields[4]);
    }
    return info;
}

bool AssetBundleInfo::IsSceneBundle() const {
    return type == SCENE_TYPE;
}

bool AssetBundleInfo::IsAssetBundle() const {
    return type == ASSET_TYPE;
}
