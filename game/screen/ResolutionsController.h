#pragma once
// Sorts the screen into one of four aspect classes, once a run; the interface adapts to the
// class and the books' content bundles are made one per class.

#include <array>
#include <string>

#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(RESOLUTION, _4x3 = 0, _16x9 = 1, _18x9 = 2, _21x9 = 3);

class ResolutionsController {
public:
    // Longer side over shorter side of each class, in the order of RESOLUTION.
    static constexpr std::array<float, 4> resolutions{1.33f, 1.77f, 2.0f, 2.33f};

    static inline float xResolutionOffset = 0;

    // The class of the device screen, computed on first use.
    static RESOLUTION CurrentResolution();
    // ".4x3", ".16x9", ".18x9" or ".21x9" for the current class.
    static const std::string& resolutionSuffixName();
    static const std::string& GetCurrResolutionSufixName() { return resolutionSuffixName(); }

    // The class of the device screen as it is now, without touching the cached one.
    static RESOLUTION CalculateNearestResolution();
    // The class whose ratio is nearest to the longer side over the shorter side. An exact
    // tie goes to the squarer class. Sizes that are not positive give _4x3, the class of the
    // default screen.
    static RESOLUTION Classify(int width, int height);
    static std::string SuffixOf(RESOLUTION resolution);
    // Classifies the device screen again, for runs that change it after the first use.
    static void Recalculate();

private:
    static void EnsureComputed();

    static inline bool computed_ = false;
    static inline RESOLUTION current_ = RESOLUTION::_4x3;
    static inline std::string suffix_;
};

}  // namespace game
