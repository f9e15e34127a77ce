/*
 * Paints a sparkles stroke on a blank page, draws frames on a headless canvas and compares their
 * pixels to find where and when the glitter changes the picture. The effect reaches the painting
 * through its view pointer and has an overlay texture only while it is enabled and there are
 * sparkles to cover. Frame() moves game time on before it draws, whereas rendering alone leaves
 * the time where it is, which is how one test draws the same moment twice.
 */
#include "game/coloring/GlitterCameraEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/paint/Brushes.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/HeadlessCanvas.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using engine::Vector2;

// A blank 200x100 page: its region map is one region, so a stroke may go anywhere.
class BlankPage : public engine::AdvancedPageConfig {
public:
    // Without an outline the page reports a null one, so no line is drawn over the paint.
    explicit BlankPage(std::shared_ptr<engine::Texture> outline = nullptr)
        : outline_(std::move(outline)),
          regions_(std::make_shared<engine::Texture>("regions", 200, 100,
                                                     std::vector<uint8_t>(200 * 100 * 4, 255))) {
        UniqueId = "0_animals";
    }
    std::shared_ptr<engine::Texture> OutlineTexture() const override { return outline_; }
    // The setters ignore their argument, so the page keeps the textures it was constructed with.
    void SetOutlineTexture(std::shared_ptr<engine::Texture>) override {}
    std::shared_ptr<engine::Texture> RegionTexture() const override { return regions_; }
    void SetRegionTexture(std::shared_ptr<engine::Texture>) override {}

private:
    std::shared_ptr<engine::Texture> outline_;
    std::shared_ptr<engine::Texture> regions_;
};

class GlitterCameraEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.opened) << scene.error;
        // A fixed step makes the game time of each frame, and so the glitter, the same on every
        // run.
        scene.app.SetFixedFrameTime(1.0 / 60);
        auto* viewObject = scene.Element("Canvas view", {0, 0, 200, 100});
        view = viewObject->AddComponent<engine::PaintCanvasView>();
        view->SetPageConfig(std::make_shared<BlankPage>());
        effect = scene.Element("Glitter", {0, 0, 200, 100})->AddComponent<GlitterCameraEffect>();
        // Set before the first step, because an effect that has no view by then turns itself off.
        effect->view = view;
    }

    // A sparkles stroke across the left half of the page, page y 40..60.
    void PaintSparkles() {
        engine::LineConfig line;
        line.brush = engine::Brushes::Find("sparkles");
        line.color = engine::Color::White();
        line.texture = std::make_shared<engine::Texture>("sparkle", 4, 4,
                                                         std::vector<uint8_t>(4 * 4 * 4, 128));
        view->canvas().SetLine(line);
        // Goes straight to the canvas in page coordinates, past the event system, so the stroke
        // does not depend on what lies over the view.
        view->canvas().PointerDown({10, 50});
        view->canvas().PointerMove({90, 50});
        view->canvas().PointerUp({90, 50});
    }

    // Steps a frame and draws it; the frame's pixels.
    std::vector<uint8_t> Frame() {
        scene.app.Step();
        scene.Render();
        return scene.pixels;
    }

    HeadlessCanvas scene;
    engine::PaintCanvasView* view = nullptr;
    GlitterCameraEffect* effect = nullptr;
};

TEST_F(GlitterCameraEffectTest, DrawsNothingWhileNoSparklesArePainted) {
    Frame();
    // An effect that drew an empty overlay would make this two.
    EXPECT_EQ(scene.renderer.drawCalls(), 1) << "the canvas only";
    EXPECT_EQ(effect->overlay().texture(), nullptr);
}

TEST_F(GlitterCameraEffectTest, TwinklesOverTheSparklesOnlyAndTheCanvasStillTakesThePointer) {
    PaintSparkles();
    // The picture that all later frames are compared with.
    std::vector<uint8_t> first = Frame();
    ASSERT_NE(effect->overlay().texture(), nullptr);
    bool changed = false;
    for (int frame = 0; frame < 60; ++frame) {
        const std::vector<uint8_t> pixels = Frame();
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                // Rows follow one another, with four bytes a pixel: pixel (10, 2) starts at (2 *
                // 200 + 10) * 4 = 1640.
                const size_t at = (static_cast<size_t>(y) * 200 + x) * 4;
                // The box is larger than the stroke, with 30 rows to spare above and below the
                // painted 40 to 60, because a star may reach past the paint it belongs to.
                const bool painted = x >= 0 && x < 124 && y >= 10 && y < 90;
                if (!painted) {
                    // An ASSERT stops at the first wrong pixel instead of reporting thousands of
                    // them.
                    ASSERT_EQ(pixels[at], first[at])
                        << "glitter far from the sparkles at " << x << "," << y;
                }
                changed |= pixels[at + 2] != first[at + 2];
            }
        }
    }
    EXPECT_TRUE(changed) << "the sparkles twinkle";
    // The effect covers the same rectangle as the view, yet the pointer must still find the view
    // beneath it.
    EXPECT_EQ(engine::EventSystem::RaycastAll({50, 50}), view->gameObject());

    // The texture must go at once, with no frame stepped in between.
    effect->SetEnabled(false);
    EXPECT_EQ(effect->overlay().texture(), nullptr) << "the texture goes with the effect";
}

TEST_F(GlitterCameraEffectTest, TheStarsTwinkleUnderTheOutline) {
    // A black line down the page through the sparkles, x 40..47.
    auto outline = std::make_shared<engine::Texture>("outline", 200, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 40; x < 48; ++x) {
            outline->SetPixel(x, y, engine::Color::Black());
        }
    }
    // Replaces the page from SetUp before the stroke, so that the sparkles are painted on the page
    // with the line.
    view->SetPageConfig(std::make_shared<BlankPage>(outline));
    PaintSparkles();
    const std::vector<uint8_t> first = Frame();
    bool twinkled = false;
    for (int frame = 0; frame < 60; ++frame) {
        const std::vector<uint8_t> pixels = Frame();
        for (int y = 0; y < 100; ++y) {
            // The line and ten columns on either side of it, all within the length of the stroke.
            for (int x = 30; x < 58; ++x) {
                const size_t at = (static_cast<size_t>(y) * 200 + x) * 4;
                const bool line = x >= 40 && x < 48;
                if (line) {
                    // Black has 0 in all three colour bytes, so any light from a star above the
                    // line would make the sum positive.
                    ASSERT_EQ(pixels[at] + pixels[at + 1] + pixels[at + 2], 0)
                        << "a star over the line at " << x << "," << y;
                } else {
                    twinkled |= pixels[at + 2] != first[at + 2];
                }
            }
        }
    }
    EXPECT_TRUE(twinkled) << "the stars still show beside the line";
}

TEST_F(GlitterCameraEffectTest, SameGameTimeDrawsTheSameFrame) {
    PaintSparkles();
    Frame();
    const double time = engine::Time::time();
    const std::vector<uint8_t> pixels = scene.pixels;
    // A second effect over the same canvas at the same time draws the same glitter.
    effect->SetEnabled(false);
    auto* twin = scene.Element("Twin", {0, 0, 200, 100})->AddComponent<GlitterCameraEffect>();
    twin->view = view;
    // Rendered without a step, so game time stands still. Equal pixels then show that the glitter
    // follows from the time and the canvas, not from how long an effect has been running.
    scene.Render();
    EXPECT_EQ(engine::Time::time(), time);
    EXPECT_EQ(scene.pixels, pixels);
}

TEST_F(GlitterCameraEffectTest, TurnsItselfOffWithoutACanvas) {
    LogCapture logs;
    // This effect is never given a view, so its first step must switch it off.
    auto* lonely = scene.Element("Lonely", {0, 0, 200, 100})->AddComponent<GlitterCameraEffect>();
    scene.app.Step();
    EXPECT_FALSE(lonely->enabled());
    // The view is destroyed while the effect still refers to it. The next step has to notice this
    // and switch the effect off, not use the old view.
    view->gameObject()->DestroyNow();
    scene.app.Step();
    EXPECT_FALSE(effect->enabled()) << "the canvas went away";
    // One warning for each of the two effects; the step after the first warning does not repeat
    // it.
    EXPECT_EQ(logs.CountContaining(engine::LogType::WARNING, "GlitterCameraEffect"), 2u);
}

}  // namespace

}  // namespace game
