#pragma once
// Steps the frame loop until a condition holds, for tests whose other side runs on real
// sockets and threads. Game time advances by a fixed 1/60 s per frame; between frames the
// test yields briefly to the network threads.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Application.h"

inline bool PumpUntil(engine::Application& app, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        app.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps frames for about the given real time.
inline void PumpFor(engine::Application& app, std::chrono::milliseconds duration) {
    PumpUntil(
        app, [] { return false; }, duration);
}
