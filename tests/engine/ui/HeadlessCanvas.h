#pragma once
// A root canvas drawn by a headless renderer, with helpers to place elements by their screen
// rectangle and to read the drawn frame back, for the tests of the drawn interface elements.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderTestSupport.h"

class HeadlessCanvas {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    HeadlessCanvas() {
        render_test::UseDummyDrivers();
        opened = renderer.Open({"test", kWidth, kHeight, true}, error);
        root = engine::GameObject::Create<engine::RectTransform>("Canvas");
        root->AddComponent<engine::Canvas>();
    }
    // Later tests expect the device screen they had before the renderer took its size.
    ~HeadlessCanvas() {
        renderer.Close();
        engine::DeviceInfo::SetScreen(screenWidth, screenHeight);
    }
    HeadlessCanvas(const HeadlessCanvas&) = delete;
    HeadlessCanvas& operator=(const HeadlessCanvas&) = delete;

    // An element covering the screen rectangle, under the canvas or the given parent.
    engine::GameObject* Element(const std::string& name, engine::Rect at,
                                engine::GameObject* parent = nullptr) {
        auto* object =
            engine::GameObject::Create<engine::RectTransform>(name, parent ? parent : root);
        auto& rect = static_cast<engine::RectTransform&>(object->transform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({at.width, at.height});
        rect.SetPosition({at.x, at.y, 0});
        return object;
    }

    // Draws every canvas on white and reads the frame back.
    void Render() {
        renderer.BeginFrame(engine::Color::White());
        engine::Canvas::RenderAll(renderer);
        pixels.clear();
        readOk = renderer.ReadPixels(pixels);
    }
    render_test::Rgba At(int x, int y) const {
        return render_test::PixelAt(pixels, kWidth, kHeight, x, y);
    }

    engine::Application app;
    int screenWidth = engine::DeviceInfo::screenWidth();
    int screenHeight = engine::DeviceInfo::screenHeight();
    engine::Renderer renderer;
    std::string error;
    bool opened = false;
    bool readOk = false;
    engine::GameObject* root = nullptr;
    std::vector<uint8_t> pixels;
};
