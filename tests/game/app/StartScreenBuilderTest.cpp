/*
 * Builds the start screen at four resolutions with a headless renderer and checks it by
 * rectangles, pixels and label text. Each app.Step runs the frame hook, which draws the canvases
 * and copies the picture into pixels; At then samples that copy, so a test must step at least once
 * before reading a colour. Package folder and language are process-wide, which is why SetUp sets
 * the folder before loading the tables and TearDown puts the language back to English.
 */
#include "game/app/StartScreenBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace game {

namespace {

using engine::GameObject;

// Test parameter: the size in pixels at which the renderer is opened and the screen is checked.
struct Screen {
    int width;
    int height;
};

class StartScreenBuilderTest : public testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        // The dummy drivers are chosen before the renderer opens.
        render_test::UseDummyDrivers();
        engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
        std::string error;
        ASSERT_TRUE(engine::Localization::LoadPackageTables(
            engine::Paths::packageFolder() / "localization", error))
            << error;
        ASSERT_TRUE(renderer.Open(
            {.width = GetParam().width, .height = GetParam().height, .headless = true}, error))
            << error;
        app.SetFrameHooks(nullptr, [this] {
            renderer.BeginFrame(engine::Color::Black());
            engine::Canvas::RenderAll(renderer);
            // The buffer holds the latest frame only. A failed ASSERT here leaves just the lambda,
            // so the test itself goes on.
            pixels.clear();
            ASSERT_TRUE(renderer.ReadPixels(pixels));
        });
    }
    void TearDown() override {
        engine::Localization::SetLanguage("en");
        renderer.Close();
    }

    // A missing object is recorded as a failure and yields an empty rectangle, so the caller can
    // finish its checks without touching null. The cast requires that the named object has a
    // RectTransform.
    static engine::Rect RectOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? static_cast<engine::RectTransform&>(object->transform()).WorldRect()
                      : engine::Rect{};
    }

    // Fractions are cut off to whole pixels. Rows count from the bottom: y = 4 is in the hills and
    // height - 4 in the sky.
    render_test::Rgba At(float x, float y) const {
        return render_test::PixelAt(pixels, GetParam().width, GetParam().height,
                                    static_cast<int>(x), static_cast<int>(y));
    }

    LogCapture log;
    engine::Application app;
    engine::Renderer renderer;
    std::vector<uint8_t> pixels;
};

TEST_P(StartScreenBuilderTest, EverythingFitsOnTheScreenAndTheSkyIsDrawn) {
    StartScreenBuilder::Build();
    app.Step(1.0 / 60);
    app.Step(1.0 / 60);

    const float width = static_cast<float>(GetParam().width);
    const float height = static_cast<float>(GetParam().height);
    for (const char* name : {"Title", "LoadingLabel", "Sun"}) {
        engine::Rect r = RectOf(name);
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.x + r.width, width) << name;
        EXPECT_LE(r.y + r.height, height) << name;
    }
    // The sky at the top left, the hills at the bottom corners.
    render_test::Rgba sky = At(4, height - 4);
    // Margins between channels, not exact values, decide the colour, so a blue of 200 passes with
    // a red up to 139.
    EXPECT_GT(sky.b, sky.r + 60);
    for (float x : {4.0f, width - 4}) {
        render_test::Rgba hill = At(x, 4);
        EXPECT_GT(hill.g, hill.b + 40) << x;
    }
    // The loading label is white letters over the hills.
    engine::Rect label = RectOf("LoadingLabel");
    // Samples every second pixel along the label's middle line; a label 400 wide gives 200
    // samples, of which at least 6 must be nearly white.
    int white = 0;
    for (float x = label.x; x < label.x + label.width; x += 2) {
        render_test::Rgba p = At(x, label.y + label.height / 2);
        white += p.r > 240 && p.g > 240 && p.b > 240;
    }
    EXPECT_GT(white, 5);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
}

TEST_P(StartScreenBuilderTest, LoadingLabelSpeaksTheCurrentLanguage) {
    // Set before Build, so the label has to come up in Russian without any later change of
    // language.
    engine::Localization::SetLanguage("ru");
    StartScreenBuilder::Build();
    app.Step(1.0 / 60);
    // The same component is kept across the change below, so the live label must update itself
    // rather than be rebuilt.
    auto* label = GameObject::Find("LoadingLabel")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "Загрузка…");

    engine::Localization::SetLanguage("de");
    app.Step(1.0 / 60);
    EXPECT_EQ(label->text(), "Wird geladen…");
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, StartScreenBuilderTest,
                         testing::Values(Screen{2048, 1536}, Screen{1920, 1080}, Screen{2160, 1080},
                                         Screen{2340, 1080}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // Gives names such as 2048x1536, which contain only characters gtest
                             // allows.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

}  // namespace game
