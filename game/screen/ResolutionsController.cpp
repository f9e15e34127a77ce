/*
 * Caches the class of the device screen and its suffix together. Both accessors go through
 * EnsureComputed, so the first call to either measures the screen and later calls return the
 * stored pair until Recalculate replaces it. CalculateNearestResolution and Classify leave the
 * cache alone.
 */
#include "game/screen/ResolutionsController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/platform/DeviceInfo.h"
#include "game/core/EnumExtensions.h"

namespace game {

RESOLUTION ResolutionsController::CurrentResolution() {
    EnsureComputed();
    return current_;
}

const std::string& ResolutionsController::resolutionSuffixName() {
    EnsureComputed();
    return suffix_;
}

RESOLUTION ResolutionsController::CalculateNearestResolution() {
    return Classify(engine::DeviceInfo::screenWidth(), engine::DeviceInfo::screenHeight());
}

RESOLUTION ResolutionsController::Classify(int width, int height) {
    if (width <= 0 || height <= 0) {
        return RESOLUTION::_4x3;
    }
    const double ratio = static_cast<double>(std::max(width, height)) / std::min(width, height);
    size_t nearest = 0;
    // The index found is cast straight to RESOLUTION, so the table and the enum must keep the same
    // order. For 2400 by 1080 the ratio is about 2.22, nearer to 2.33 than to 2.0, which gives
    // index 3, _21x9.
    for (size_t i = 1; i < resolutions.size(); ++i) {
        // Strictly nearer only, so that a tie keeps the squarer class found first.
        if (std::abs(ratio - resolutions[i]) < std::abs(ratio - resolutions[nearest])) {
            nearest = i;
        }
    }
    return static_cast<RESOLUTION>(nearest);
}

std::string ResolutionsController::SuffixOf(RESOLUTION resolution) {
    std::string name = EnumExtensions::GetName(resolution);
    if (!name.empty() && name.front() == '_') {
        name.erase(0, 1);
    }
    return "." + name;
}

void ResolutionsController::Recalculate() {
    current_ = CalculateNearestResolution();
    suffix_ = SuffixOf(current_);
    computed_ = true;
}

void ResolutionsController::EnsureComputed() {
    if (!computed_) {
        Recalculate();
    }
}

}  // namespace game
