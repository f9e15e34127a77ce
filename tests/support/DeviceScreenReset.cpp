// Every test starts on the default device screen: a renderer or a layout test elsewhere may
// have left another size, and the device kind and the canvases are read from it.

#include <gtest/gtest.h>

#include "engine/platform/DeviceInfo.h"

namespace {

class DeviceScreenReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        engine::DeviceInfo::SetScreen(engine::DeviceInfo::kDefaultScreenWidth,
                                      engine::DeviceInfo::kDefaultScreenHeight);
    }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DeviceScreenReset);
    return true;
}();

}  // namespace
