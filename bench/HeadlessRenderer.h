#pragma once
// The offscreen renderer the drawing benchmarks share, opened once per program; a program
// that cannot open it has nothing to measure and stops.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"

inline engine::Renderer& HeadlessRenderer(int width, int height) {
    static engine::Renderer renderer;
    if (!renderer.isOpen()) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        if (!renderer.Open({.width = width, .height = height, .headless = true}, error)) {
            std::fprintf(stderr, "cannot open the renderer: %s\n", error.c_str());
            std::exit(1);
        }
    }
    return renderer;
}
