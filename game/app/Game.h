#pragma once
// The composition root: turns the launch options into a configured engine, starts the
// embedded server unless told otherwise, and runs the frame loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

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
    // Called after every drawn frame; benchmarks watch the whole game through it.
    void ObserveFrames(std::function<void()> observer) { frameObserver_ = std::move(observer); }

private:
    // Points the start scene at the server the options ask for; false with the reason.
    bool ChooseServer(StartSceneData& data, std::string& error);
    // The language, its tables and the window; false with the reason.
    bool OpenPlatform(engine::Renderer& renderer, std::string& error);
    // With --open-page, the start scene opens that page once the books are built.
    void OpenPageWhenReady(engine::Application& app);
    // Writes the screenshots and interface dumps the options and the script ask for this
    // frame; false when one cannot be written.
    bool WriteFrameFiles(engine::Renderer& renderer, const engine::InputScript& script,
                         int64_t frame);
    // The last frame of --screenshot and --ui-dump; the script's end is known only as it plays.
    int64_t LastRequestedFrame() const;

    LaunchOptions options_;
    std::unique_ptr<server::GameServer> server_;
    std::string fileError_;
    std::string openPageError_;
    std::function<void()> frameObserver_;
};

}  // namespace game
