#pragma once
// The composition root: turns the launch options into a configured engine, starts the
// embedded server unless told otherwise, and runs the frame loop.

#include <memory>

#include "game/app/LaunchOptions.h"
#include "game/app/StartSceneData.h"

class GameServer;

class Game {
public:
    explicit Game(LaunchOptions options);
    ~Game();
    // The process exit status.
    int Run();

private:
    // Points the start scene at the server the options ask for; false with the reason.
    bool ChooseServer(StartSceneData& data, std::string& error);

    LaunchOptions options_;
    std::unique_ptr<GameServer> server_;
};
