#include "game/core/Utility.h"

#include <array>
#include <string_view>

#include "engine/platform/DeviceInfo.h"

namespace game {

namespace {

// The platforms the content server has bundle folders for, under their own names.
constexpr std::array<std::string_view, 6> kBundlePlatforms{"Android", "iOS", "WebGL",
                                                           "Windows", "OSX", "Linux"};

}  // namespace

std::string Utility::GetPlatformForAssetBundles() {
    const std::string& platform = engine::DeviceInfo::platform();
    for (std::string_view known : kBundlePlatforms) {
        if (platform == known) {
            return platform;
        }
    }
    return {};
}

}  // namespace game
