#pragma once
// The composition root: turns the launch options into a configured engine, starts the
// embedded server unless told otherwise, and runs the frame loop.

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/LaunchOptions.h"
#include "game/app/StartSceneData.h"

namespace server {
class GameServer;
}  // namespace server

namespace engine {
class Application;
class InputScript;
class Renderer;
}  // namespace engine

namespace game {

class Game {
public:
    explicit Game(LaunchOptions options);
    ~Game();
    // The process exit status.
    int Run();

private:
    // Points the start scene at the server the options ask for; false with the reason.
    bool ChooseServer(StartSceneData& data, std::string& error);
    // The language, its tables and the window; false with the reason.
    bool OpenPlatform(engine::Renderer& renderer, std::string& error);
    // With --open-page, the start scene opens that page once the books are built.
    void OpenPageWhenReady(engine::Application& app);
    // Writes the screenshots asked for this frame; false when one cannot be written.
    bool TakeScreenshots(const engine::Renderer& renderer, int64_t frame);
    // The frame after which a headless run without --frames has nothing more to show or do.
    int64_t LastRequestedFrame(const engine::InputScript& script) const;

    LaunchOptions options_;
    std::unique_ptr<server::GameServer> server_;
    std::string screenshotError_;
    std::string openPageError_;
};

}  // namespace game
