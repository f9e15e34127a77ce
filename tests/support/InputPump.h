#pragma once
// Drives input through the frame loop for a test: installs the hook that starts each frame's
// input, and turns each pointer action into a fed event and one frame.

#include "engine/core/Application.h"
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"

class InputPump {
public:
    explicit InputPump(engine::Application& app) : app_(app) {
        engine::Input::Reset();
        app_.SetFrameHooks([] { engine::Input::BeginFrame(); }, nullptr);
    }
    ~InputPump() {
        app_.SetFrameHooks(nullptr, nullptr);
        engine::Input::Reset();
    }
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

    void Down(engine::Vector2 at, int pointer = 0) { Send(Type::POINTER_DOWN, at, pointer); }
    void Move(engine::Vector2 to, int pointer = 0) { Send(Type::POINTER_MOVE, to, pointer); }
    void Up(engine::Vector2 at, int pointer = 0) { Send(Type::POINTER_UP, at, pointer); }
    void Tap(engine::Vector2 at, int pointer = 0) {
        Down(at, pointer);
        Up(at, pointer);
    }
    // Down at `from`, `steps` moves in equal parts, up at `to`.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps, int pointer = 0) {
        Down(from, pointer);
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), pointer);
        }
        Up(to, pointer);
    }
    void Key(engine::Key key) {
        engine::Input::Feed(engine::InputEvent::KeyDown(key));
        Frame();
    }
    void Frame() { app_.Step(1.0 / 60); }

private:
    using Type = engine::InputEvent::Type;

    void Send(Type type, engine::Vector2 at, int pointer) {
        engine::Input::Feed(engine::InputEvent::Pointer(type, pointer, at));
        Frame();
    }

    engine::Application& app_;
};
