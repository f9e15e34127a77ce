#include "game/app/Game.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ApplicationInfo.h"
#include "engine/platform/Paths.h"
#include "game/app/StartSceneBuilder.h"

namespace {

void OnSignal(int) {
    if (auto* app = engine::Application::Instance()) {
        app->Quit();
    }
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "colorbook: %s\n", reason.c_str());
    return 2;
}

}  // namespace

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
    if (!options_.packageDir.empty()) {
        if (!std::filesystem::is_directory(options_.packageDir)) {
            return Fail("package folder " + options_.packageDir + " does not exist");
        }
        engine::Paths::SetPackageFolder(options_.packageDir);
    }
    engine::ApplicationInfo::SetDevelopmentBuild(options_.devBuild);

    engine::Application app;
    app.SetFixedFrameTime(options_.fixedDt);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    app.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene", StartSceneBuilder::Build);
    if (!app.scenes().LoadScene(StartSceneBuilder::kBuildIndex)) {
        return Fail("the start scene is missing");
    }
    engine::Log::Info("colorbook " + engine::ApplicationInfo::version() + " started" +
                      (options_.headless ? " headless" : ""));
    app.Run(options_.frames, !options_.fast);
    engine::Log::Info("colorbook stopped after " + std::to_string(engine::Time::frameCount()) +
                      " frames");
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return 0;
}
