/*
 * Runs the program from parsed launch options to the exit status. Run sets up logging, folders and
 * device settings, lets ChooseServer settle the connection and OpenPlatform open window and sound,
 * then drives the application through two hooks, one before and one after each frame's update.
 * Input from the system, the script and the monkey enters in the first hook; drawing, file output
 * and the decision to stop sit in the second. Failures during the frames are kept in members or in
 * the script, and are reported after everything has been shut down.
 */
#include "game/app/Game.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/ApplicationInfo.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDumpWriter.h"
#include "game/app/CatalogSceneBuilder.h"
#include "game/app/ColoringSceneBuilder.h"
#include "game/app/LobbySceneBuilder.h"
#include "game/app/Monkey.h"
#include "game/app/MonkeyReport.h"
#include "game/app/RunStats.h"
#include "game/app/StartSceneBuilder.h"
#include "game/content/PageOpener.h"
#include "server/GameServer.h"

namespace game {

namespace {

// Ends the run through Quit, so that an interrupt still passes through the flush and the close
// calls at the end of Run. With no application there is nothing to do.
void OnSignal(int) {
    if (auto* app = engine::Application::Instance()) {
        app->Quit();
    }
}

// Used for whatever stops the game before its first frame; the caller returns the 2 as the exit
// status.
int Fail(const std::string& reason) {
    std::fprintf(stderr, "colorbook: %s\n", reason.c_str());
    return 2;
}

}  // namespace

Game::Game(LaunchOptions options) : options_(std::move(options)) {}

Game::~Game() = default;

// Fills in the connection and the probe address of the start scene's data, starting the embedded
// server if it is wanted. False comes back only when that server cannot start.
bool Game::ChooseServer(StartSceneData& data, std::string& error) {
    ConnectionSettings& c = data.connection;
    // Without --transport the type loaded with the start scene's data stays in force.
    if (!options_.transport.empty()) {
        c.ConnectionType =
            options_.transport == "ws" ? CONNECTION_TYPE::WEB_SOCKET : CONNECTION_TYPE::IP_SOCKET;
    }
    bool ws = c.ConnectionType == CONNECTION_TYPE::WEB_SOCKET;
    // Tested first, so --offline wins over both --server and --probe-url, and no embedded server
    // is started.
    if (options_.offline) {
        // No address and no web requests: the game carries on offline without a network attempt,
        // from the package and the bundle cache.
        engine::WebRequest::SetOffline(true);
        c.serverIp.clear();
        c.serverPort = -1;
        c.ipList.list.clear();
        data.probeUrl.clear();
        return true;
    }
    if (options_.localServer) {
        // The server listens on the loopback address only. Port 0 asks the system for any free
        // port, so the ports really in use are read back below, once Start has succeeded.
        server::ServerConfig config;
        config.bindAddress = "127.0.0.1";
        config.tcpPort = 0;
        config.wsPort = 0;
        config.httpPort = 0;
        // The content builder writes the server's books beside the package folder.
        std::filesystem::path package = engine::Paths::packageFolder().lexically_normal();
        // A path with a trailing slash has no file name, and its parent is the same folder:
        // "/a/package/" must first become "/a/package" for the next parent to be "/a" and the
        // content folder "/a/server-content".
        if (!package.has_filename()) {
            package = package.parent_path();
        }
        const std::filesystem::path content = package.parent_path() / "server-content";
        // If the folder is not there, contentDir keeps the server's own default.
        if (std::filesystem::is_directory(content)) {
            config.contentDir = content.string();
        }
        server_ = std::make_unique<server::GameServer>(config);
        if (!server_->Start(error)) {
            error = "cannot start the local server: " + error;
            return false;
        }
        c.serverIp = "127.0.0.1";
        // The server has a port for each transport, so the one handed out has to match the
        // connection type chosen above. The probe is pointed at the same server's HTTP port.
        c.serverPort = ws ? server_->wsPort() : server_->tcpPort();
        data.probeUrl = "http://127.0.0.1:" + std::to_string(server_->httpPort()) + "/ping";
    } else {
        c.serverIp = options_.serverHost;
        c.serverPort = options_.serverPort;
    }
    // Comes after both branches, so an explicit address replaces the embedded server's as well as
    // the one loaded for a remote server.
    if (!options_.probeUrl.empty()) {
        data.probeUrl = options_.probeUrl;
    }
    return true;
}

// Prepares language, window and sound. Only a window that cannot be opened is fatal; missing
// tables or a missing sound device let the game go on.
bool Game::OpenPlatform(engine::Renderer& renderer, std::string& error) {
    // The SDL variables have to be set before the renderer and the audio device are opened,
    // because SDL reads them when it starts its drivers. The final 1 replaces a value already in
    // the environment.
    if (options_.headless) {
        // No display and no sound card: the offscreen renderer and SDL's silent drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Nobody is there to read a browser: the log's "Opening" line is the whole effect.
        engine::UrlOpener::SetHandler([](const std::string&) {});
    }
    engine::Localization::SetLanguage(engine::Localization::ChooseLanguage(options_.language));
    std::string tablesError;
    if (!engine::Localization::LoadPackageTables(engine::Paths::packageFolder() / "localization",
                                                 tablesError)) {
        engine::Log::Warning(tablesError);
    }
    engine::WindowOptions window;
    window.headless = options_.headless;
    // An explicit --screen comes first, then the fixed default for headless runs; otherwise the
    // window options keep their own size. Testing the width is enough, since --screen sets both
    // numbers or fails.
    if (options_.screenWidth > 0) {
        window.width = options_.screenWidth;
        window.height = options_.screenHeight;
    } else if (options_.headless) {
        window.width = engine::DeviceInfo::kDefaultScreenWidth;
        window.height = engine::DeviceInfo::kDefaultScreenHeight;
    }
    if (!renderer.Open(window, error)) {
        error = "cannot open the window: " + error + " (--headless runs without a display)";
        return false;
    }
    // Without a sound device the game plays on silently; the device logs why.
    std::string audioError;
    static_cast<void>(engine::AudioDevice::Open(audioError));
    return true;
}

// Does nothing without --open-page. Otherwise it makes an object whose component opens the page,
// inactive until the page id and the failure handler are in place.
void Game::OpenPageWhenReady(engine::Application& app) {
    if (options_.openPage.empty()) {
        return;
    }
    auto* object = engine::GameObject::Create("PageOpener");
    object->SetActive(false);
    auto* opener = object->AddComponent<PageOpener>();
    opener->pageId = options_.openPage;
    // Only stores the reason and quits. Run prints it after shutdown and returns 1.
    opener->onFailed = [this, &app](const std::string& reason) {
        openPageError_ = "--open-page: " + reason;
        app.Quit();
    };
    object->SetActive(true);
}

// Writes the files due at this frame: first the command line's screenshots, then its dumps, then
// the script's outputs. The first failure fills fileError_ and skips the rest. A file can be asked
// for several times in one frame, and the last write to a path stands.
bool Game::WriteFrameFiles(engine::Renderer& renderer, const engine::InputScript& script,
                           int64_t frame) {
    auto write = [this, &renderer](bool screenshot, const std::string& path) {
        std::string error;
        if (screenshot ? renderer.SaveScreenshot(path, error)
                       : engine::UiDumpWriter::Write(path, error)) {
            return true;
        }
        fileError_ = (screenshot ? "cannot write the screenshot " : "cannot write the ui dump ") +
                     path + ": " + error;
        return false;
    };
    for (const FrameRequest& request : options_.screenshots) {
        if (request.frame == frame && !write(true, request.path)) {
            return false;
        }
    }
    for (const FrameRequest& request : options_.uiDumps) {
        if (request.frame == frame && !write(false, request.path)) {
            return false;
        }
    }
    // The frame is not compared here, so the script's outputs must hold just the lines due in the
    // current frame.
    for (const engine::ScriptLine& line : script.outputs()) {
        if (!write(line.action == engine::ScriptLine::Action::SCREENSHOT, line.target)) {
            return false;
        }
    }
    return true;
}

// Gives the highest frame asked for on the command line, or 0 if there is none: requests for
// frames 30 and 120 give 120. The script's own outputs are not counted, as the caller waits for
// the script separately.
int64_t Game::LastRequestedFrame() const {
    int64_t last = 0;
    for (const auto* requests : {&options_.screenshots, &options_.uiDumps}) {
        for (const FrameRequest& request : *requests) {
            last = std::max<int64_t>(last, request.frame);
        }
    }
    return last;
}

// The order matters: folders come before what is read from them, device overrides before the
// window is opened, and the server before the start scene that is given its address.
int Game::Run() {
    engine::LogType level = engine::LogType::LOG;
    if (!engine::Log::ParseLevel(options_.logLevel, level)) {
        return Fail("bad log level " + options_.logLevel);
    }
    engine::Log::SetConsoleLevel(level);
    if (!options_.logFile.empty() && !engine::Log::SetFile(options_.logFile)) {
        return Fail("cannot write the log file " + options_.logFile);
    }
    std::string error;
    std::filesystem::path data = options_.dataDir.empty() ? engine::Paths::DefaultDataFolder()
                                                          : std::filesystem::path(options_.dataDir);
    if (!engine::Paths::SetDataFolder(data, error)) {
        return Fail(error);
    }
    // A disk's flush inside a frame would stall the child's screen; the file is flushed below.
    engine::Preferences::WriteInBackground(true);
    std::filesystem::path package = options_.packageDir.empty()
                                        ? engine::Paths::DefaultPackageFolder()
                                        : std::filesystem::path(options_.packageDir);
    if (!std::filesystem::is_directory(package)) {
        return Fail("package folder " + package.string() + " does not exist");
    }
    engine::Paths::SetPackageFolder(package);
    StartSceneData scene;
    if (!StartSceneData::Load(package.string(), scene, error)) {
        return Fail(error);
    }
    engine::ApplicationInfo::SetDevelopmentBuild(options_.devBuild);
    if (!options_.deviceId.empty()) {
        engine::DeviceInfo::SetDeviceIdOverride(options_.deviceId);
    }
    if (options_.screenWidth > 0) {
        engine::DeviceInfo::SetScreen(options_.screenWidth, options_.screenHeight);
    }
    if (options_.dpi > 0) {
        engine::DeviceInfo::SetDpi(options_.dpi);
    }
    engine::InputScript script;
    if (!options_.scriptFile.empty() && !script.Load(options_.scriptFile, error)) {
        return Fail("script " + options_.scriptFile + ": " + error);
    }
    std::optional<Monkey> monkey;
    MonkeyReport report;
    // Tests whether a seed was given, not its value, so seed 0 starts a monkey too.
    if (options_.monkeySeed) {
        // The game's own random choices repeat with the monkey's.
        engine::Random::Seed(*options_.monkeySeed);
        monkey.emplace(*options_.monkeySeed);
    }
    if (!ChooseServer(scene, error)) {
        return Fail(error);
    }
    // Declared outside the application's block, so it outlives the application and is closed only
    // after the scenes are done with it.
    engine::Renderer renderer;
    if (!OpenPlatform(renderer, error)) {
        return Fail(error);
    }
    // A headless run with files to write or a script to play, but no frame count, ends after
    // the last of them.
    const bool endWhenDone =
        options_.headless && options_.frames == 0 && !monkey &&
        (!script.entries().empty() || !options_.screenshots.empty() || !options_.uiDumps.empty());

    int frames = 0;
    RunStats stats;
    {
        // The application is destroyed at the end of this block, before the preferences are
        // flushed and the renderer, sound and server are closed.
        engine::Application app;
        app.SetFixedFrameTime(options_.fixedDt);
        app.SetFrameHooks(
            [&script, &app, &monkey, &stats] {
                // Timing starts before the events are read, so the measured span runs from input
                // to picture.
                stats.BeginFrame();
                engine::Input::PollEvents();
                // False means that the script has failed and that failure() is set. Its reason is
                // logged at once, and its status becomes the exit status after shutdown.
                if (!script.FeedFrame(static_cast<int64_t>(engine::Time::frameCount()))) {
                    engine::Log::Error(script.failure()->reason);
                    app.Quit();
                } else if (monkey && script.finished()) {
                    monkey->FeedFrame();
                }
                // Comes last, once the system's events and the script's or the monkey's input for
                // this frame are in.
                engine::Input::BeginFrame();
            },
            [this, &renderer, &app, &script, &monkey, &report, &stats, endWhenDone] {
                const auto frame = static_cast<int64_t>(engine::Time::frameCount());
                renderer.BeginFrame(engine::Color::White());
                engine::Canvas::RenderAll(renderer);
                // Sits between drawing and presenting, so a screenshot shows this frame's finished
                // picture. A failed write ends the run, though this frame is still presented.
                if (!WriteFrameFiles(renderer, script, frame)) {
                    app.Quit();
                }
                renderer.Present();
                // The span covers any files written above, so frames with a screenshot or a dump
                // measure longer. The observer and the monkey's report fall outside it.
                stats.EndFrame();
                if (frameObserver_) {
                    frameObserver_();
                }
                // From the monkey's first frame on, after the script.
                if (monkey && monkey->frames() > 0) {
                    report.OnFrame(app.scenes().activeScene().name(), MonkeyReport::Clock::now());
                }
                // Both conditions must hold: with a screenshot at frame 120 and a script that ends
                // at 90, the run stops at 120; if the script ends at 200, it stops there. That is
                // why the comparison is not for equality.
                if (endWhenDone && script.finished() && frame >= LastRequestedFrame()) {
                    app.Quit();
                }
            });
        // The listener lives as long as the scenes it is told about.
        static_cast<void>(app.scenes().AddSceneLoadedListener(
            [](engine::Scene& s) { engine::Log::Info("scene " + s.name() + " loaded"); }));
        // Installed only now that there is an application to quit, and set back to the default
        // once it has run.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // The builder refers to the scene data held by Run, which outlives the application, so
        // ChooseServer's changes reach the start scene. The page opener is made along with that
        // scene.
        app.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene",
                              [this, &scene, &app](engine::Scene& s) {
                                  StartSceneBuilder::Build(s, scene);
                                  OpenPageWhenReady(app);
                              });
        app.scenes().Register(LobbySceneBuilder::kBuildIndex, LobbySceneBuilder::kName,
                              [](engine::Scene& s) { LobbySceneBuilder::Build(s); });
        app.scenes().Register(CatalogSceneBuilder::kBuildIndex, CatalogSceneBuilder::kName,
                              [](engine::Scene& s) { CatalogSceneBuilder::Build(s); });
        app.scenes().Register(ColoringSceneBuilder::kBuildIndex, ColoringSceneBuilder::kName,
                              [](engine::Scene& s) { ColoringSceneBuilder::Build(s); });
        if (!app.scenes().LoadScene(StartSceneBuilder::kBuildIndex)) {
            return Fail("the start scene is missing");
        }
        engine::Log::Info("colorbook " + engine::ApplicationInfo::version() + " started" +
                          (options_.headless ? " headless" : ""));
        if (monkey) {
            engine::Log::Info("monkey seed " + std::to_string(monkey->seed()));
        }
        // A frame count of 0 runs until something quits the application. The second argument turns
        // on pacing, which --fast switches off.
        app.Run(options_.frames, !options_.fast);
        // Taken while the application still exists, for the log line written after it is gone.
        frames = static_cast<int>(engine::Time::frameCount());
        if (monkey) {
            engine::Log::Info(report.Summary(monkey->gestures()));
        }
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    // Preferences were written in the background during play; this waits until they are on disk
    // before the process ends.
    engine::Preferences::Flush();
    engine::AudioDevice::Close();
    renderer.Close();
    engine::WebRequest::Shutdown();
    // The embedded server goes last, after web requests have been shut down, so no request of the
    // game's is left waiting on it.
    if (server_) {
        server_->Stop();
    }
    engine::Log::Info("colorbook stopped after " + std::to_string(frames) + " frames");
    if (options_.stats) {
        std::printf("colorbook: %s\n", stats.Summary().c_str());
    }
    // Only the first failure found is printed and decides the exit status: the page to open gives
    // 1, then the script gives its own status, then a file that could not be written gives 1.
    if (!openPageError_.empty()) {
        std::fprintf(stderr, "colorbook: %s\n", openPageError_.c_str());
        return 1;
    }
    if (const auto& failure = script.failure()) {
        std::fprintf(stderr, "colorbook: %s\n", failure->reason.c_str());
        return failure->status;
    }
    if (!fileError_.empty()) {
        std::fprintf(stderr, "colorbook: %s\n", fileError_.c_str());
        return 1;
    }
    return 0;
}

}  // namespace game
