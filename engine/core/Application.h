#pragma once
// The frame loop. One frame: pending scene load, log delivery, main-thread tasks posted by
// workers, input, fixed steps, Start and Update, routines, LateUpdate, end-of-frame routines,
// deferred destroys, drawing. Tests drive it with Step.

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Application {
public:
    static constexpr double kFramesPerSecond = 60;

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Instance();

    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }

    // With a fixed frame time every frame advances game time by exactly that much.
    void SetFixedFrameTime(std::optional<double> seconds) { fixedFrameTime_ = seconds; }
    // Input is polled at the start of every frame and the frame is drawn at its end; runs
    // without a window (most tests) leave them empty.
    void SetFrameHooks(std::function<void()> pollInput, std::function<void()> render);
    // Runs one frame with the fixed frame time, or with the time since the previous frame.
    void Step();
    void Step(double frameSeconds);
    // Runs frames until Quit, or until `frames` frames when it is above 0; paced to 60 a
    // second unless `paced` is false.
    void Run(int frames, bool paced);
    // Safe to call from a signal handler.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every active component that the application was paused or resumed.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Tells every active component that the run is over; Run does it when its loop ends.
    void DeliverQuit();

private:
    friend class Component;
    friend class GameObject;

    void Register(Component* component);
    void Unregister(Component* component);
    void QueueDestroy(Object* object);
    void ProcessDestroys();

    RoutineScheduler routines_;
    SceneManager scenes_;
    std::vector<Component*> live_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::optional<double> fixedFrameTime_;
    std::function<void()> pollInput_;
    std::function<void()> render_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    std::atomic<bool> quitRequested_ = false;
    bool paused_ = false;
    bool quitDelivered_ = false;
    Application* previous_ = nullptr;
};

}  // namespace engine
