/*
 * Checks how a screen size is sorted into one of four aspect classes and how that class is kept.
 * Classify works on the numbers it is given, while Recalculate takes the size from DeviceInfo and
 * stores the class that CurrentResolution and the suffix getters report. A changed screen
 * therefore has no effect on them until Recalculate is called.
 */
#include "game/screen/ResolutionsController.h"

#include <gtest/gtest.h>

#include "engine/platform/DeviceInfo.h"

namespace game {

namespace {

using engine::DeviceInfo;

class ResolutionsControllerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The screen and the stored class are static, so both are put back for later tests. The
        // screen comes first because Recalculate reads it.
        DeviceInfo::SetScreen(DeviceInfo::kDefaultScreenWidth, DeviceInfo::kDefaultScreenHeight);
        ResolutionsController::Recalculate();
    }
};

struct ScreenCase {
    int width;
    int height;
    RESOLUTION expected;
    const char* suffix;
};

TEST_F(ResolutionsControllerTest, ClassifiesByTheNearestRatioInEitherOrientation) {
    const ScreenCase cases[] = {
        {2048, 1536, RESOLUTION::_4x3, ".4x3"},
        // 1.6 is 0.17 from 1.77 and 0.27 from 1.33.
        {2560, 1600, RESOLUTION::_16x9, ".16x9"},
        {1920, 1080, RESOLUTION::_16x9, ".16x9"},
        {2160, 1080, RESOLUTION::_18x9, ".18x9"},
        // 2.1667 is 0.1633 from 2.33 and 0.1667 from 2.0.
        {2340, 1080, RESOLUTION::_21x9, ".21x9"},
        {2520, 1080, RESOLUTION::_21x9, ".21x9"},
        {1000, 1000, RESOLUTION::_4x3, ".4x3"},
        {4000, 1000, RESOLUTION::_21x9, ".21x9"},
    };
    // The last two cases lie outside the range of the classes: a ratio of 1 still falls to 4x3 and
    // a ratio of 4 to 21x9, as there is no limit on the distance.
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(ResolutionsController::Classify(c.width, c.height), c.expected);
        // Swapping the sides must not matter, since the longer side is divided by the shorter one.
        EXPECT_EQ(ResolutionsController::Classify(c.height, c.width), c.expected);
        DeviceInfo::SetScreen(c.height, c.width);
        ResolutionsController::Recalculate();
        EXPECT_EQ(ResolutionsController::CurrentResolution(), c.expected);
        EXPECT_EQ(ResolutionsController::GetCurrResolutionSufixName(), c.suffix);
    }
}

TEST_F(ResolutionsControllerTest, ScreensWithoutSizeCountAsTheDefaultClass) {
    // A zero or negative side gives no usable ratio, so the default class is returned before any
    // comparison of distances counts.
    EXPECT_EQ(ResolutionsController::Classify(0, 1080), RESOLUTION::_4x3);
    EXPECT_EQ(ResolutionsController::Classify(1920, 0), RESOLUTION::_4x3);
    EXPECT_EQ(ResolutionsController::Classify(-1920, 1080), RESOLUTION::_4x3);
}

TEST_F(ResolutionsControllerTest, TheClassIsKeptUntilRecalculated) {
    DeviceInfo::SetScreen(2160, 1080);
    ResolutionsController::Recalculate();
    DeviceInfo::SetScreen(2048, 1536);
    EXPECT_EQ(ResolutionsController::CurrentResolution(), RESOLUTION::_18x9);
    EXPECT_EQ(ResolutionsController::resolutionSuffixName(), ".18x9");
    // This call works from the present screen, 2048 / 1536 = 1.33, while the stored class is still
    // the one from 2160 x 1080.
    EXPECT_EQ(ResolutionsController::CalculateNearestResolution(), RESOLUTION::_4x3);
}

}  // namespace

}  // namespace game
