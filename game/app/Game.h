#pragma once
// The composition root: turns the launch options into a configured engine and runs it.

#include "game/app/LaunchOptions.h"

class Game {
public:
    explicit Game(LaunchOptions options) : options_(std::move(options)) {}
    // The process exit status.
    int Run();

private:
    LaunchOptions options_;
};
