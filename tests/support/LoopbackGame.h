#pragma once
// The game's start scene against the reference server on loopback: the server's settings, the
// start scene pointed at it, and its statistics summary.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/net/WebRequest.h"
#include "game/app/StartSceneBuilder.h"
#include "server/ServerConfig.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"

namespace game {

// Ports of 0 ask for free ones; the tutorial switch answers false.
inline server::ServerConfig LoopbackServerConfig(int tcpPort = 0, int wsPort = 0,
                                                 int httpPort = 0) {
    server::ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.tcpPort = tcpPort;
    config.wsPort = wsPort;
    config.httpPort = httpPort;
    config.tutorial = false;
    return config;
}

// The same server offering the books the content builder made for the tests' package.
inline server::ServerConfig LoopbackContentServerConfig() {
    server::ServerConfig config = LoopbackServerConfig();
    config.contentDir =
        (std::filesystem::path(COLORBOOK_TEST_PACKAGE_DIR).parent_path() / "server-content")
            .string();
    return config;
}

// Registers the start scene, pointed at a loopback server, and asks for it to load.
inline bool LoadLoopbackStartScene(engine::Application& app, CONNECTION_TYPE type, int port,
                                   int httpPort) {
    StartSceneData data;
    data.connection.ConnectionType = type;
    data.connection.serverIp = "127.0.0.1";
    data.connection.serverPort = port;
    data.connection.pingServer = true;
    data.probeUrl = "http://127.0.0.1:" + std::to_string(httpPort) + "/ping";
    app.scenes().Register(0, "StartScene",
                          [data](engine::Scene& s) { StartSceneBuilder::Build(s, data); });
    return app.scenes().LoadScene(0);
}

// The server's counts of received records, or null when the request failed.
inline nlohmann::json StatsSummary(engine::Application& app, int httpPort) {
    auto request =
        engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(httpPort) + "/stats/summary");
    if (!PumpUntil(app, [&] { return request->isDone(); }) ||
        request->result() != engine::WebRequest::Result::SUCCESS) {
        return nullptr;
    }
    return nlohmann::json::parse(request->text());
}

// What the start scene's content loading recorded itself: every bundle address it receives
// and the end of the awaited loads are user actions, and that end is an analytics event too.
inline int64_t ContentLoadingActions(const LogCapture& log) {
    return static_cast<int64_t>(
        log.Count(engine::LogType::LOG, "UserAction: START_LOADING_GRAPHICS") +
        log.Count(engine::LogType::LOG, "UserAction: GRAPHICS_LOADED"));
}
inline int64_t ContentLoadingEvents(const LogCapture& log) {
    return static_cast<int64_t>(
        log.Count(engine::LogType::LOG, "AmplitudeEvent: BUNDLE_LOADING_COMPLETE"));
}

}  // namespace game
