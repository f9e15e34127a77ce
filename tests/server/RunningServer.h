#pragma once
// A GameServer on ephemeral loopback ports for the socket tests, with its log captured. The log
// messages of the network threads are handed on whenever the test looks at them.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "server/GameServer.h"
#include "support/LogCapture.h"

namespace server {

class RunningServer {
public:
    static ServerConfig LoopbackConfig() {
        ServerConfig config;
        config.tcpPort = 0;
        config.wsPort = 0;
        config.httpPort = 0;
        config.bindAddress = "127.0.0.1";
        return config;
    }

    explicit RunningServer(ServerConfig config = LoopbackConfig()) : server(std::move(config)) {
        std::string error;
        started = server.Start(error);
        EXPECT_TRUE(started) << error;
    }
    ~RunningServer() {
        server.Stop();
        engine::Log::DeliverPending();
    }

    const LogCapture& Log() {
        engine::Log::DeliverPending();
        return log;
    }

    // The server's side of a link changes a moment after the peer sees it; this polls for it.
    bool Eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Declared first: the capture must exist before the network threads log anything.
    LogCapture log;
    GameServer server;
    bool started = false;
};

}  // namespace server
