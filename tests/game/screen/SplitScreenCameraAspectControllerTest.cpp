/*
 * Checks that a split-screen camera gets the aspect of half the screen, width / 2 over height, and
 * that it is worked out again as the screen changes. The controller finds the camera on its own
 * object, and the tests change the size in DeviceInfo and step a frame to see the result.
 */
#include "game/screen/SplitScreenCameraAspectController.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"

namespace game {

namespace {

using engine::DeviceInfo;

class SplitScreenCameraAspectControllerTest : public ::testing::Test {
protected:
    ~SplitScreenCameraAspectControllerTest() override {
        // The screen size is static, so the default is put back for later tests.
        DeviceInfo::SetScreen(DeviceInfo::kDefaultScreenWidth, DeviceInfo::kDefaultScreenHeight);
    }

    engine::Application app;
};

TEST_F(SplitScreenCameraAspectControllerTest, EachHalfOfTheScreenFollowsItsShape) {
    auto* object = engine::GameObject::Create("SplitCamera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* controller = object->AddComponent<SplitScreenCameraAspectController>();
    DeviceInfo::SetScreen(2160, 1080);
    app.Step(0.02);
    EXPECT_EQ(controller->cam.Get(), camera);
    // Half of 2160 is 1080, which over a height of 1080 makes 1.
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);

    DeviceInfo::SetScreen(2048, 1536);
    app.Step(0.02);
    EXPECT_FLOAT_EQ(camera->aspect(), 1024.0f / 1536.0f);

    // A height of zero would mean a division by zero, so the last aspect must stay.
    DeviceInfo::SetScreen(2048, 0);
    app.Step(0.02);
    EXPECT_FLOAT_EQ(camera->aspect(), 1024.0f / 1536.0f) << "no height, no new aspect";
}

TEST_F(SplitScreenCameraAspectControllerTest, WithoutACameraThereIsNothingToSet) {
    auto* controller =
        engine::GameObject::Create("NoCamera")->AddComponent<SplitScreenCameraAspectController>();
    app.Step(0.02);
    // The second frame shows that the controller also copes with the missing camera after its
    // first one.
    app.Step(0.02);
    EXPECT_FALSE(controller->cam);
}

}  // namespace

}  // namespace game
