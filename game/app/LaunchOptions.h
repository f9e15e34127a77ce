#pragma once
// Everything the command line can set; defaults are a normal windowed run on the embedded
// local server.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A file to write once a frame is drawn.
struct FrameRequest {
    int frame = 0;
    std::string path;
};

struct LaunchOptions {
    bool headless = false;
    bool localServer = true;
    std::string serverHost;
    int serverPort = 0;
    bool offline = false;
    // Empty keeps the start scene's choice.
    std::string transport;
    std::string dataDir;
    std::string packageDir;
    std::string probeUrl;
    int screenWidth = 0;
    int screenHeight = 0;
    int dpi = 0;
    std::string language;
    std::string deviceId;
    bool devBuild = false;
    int frames = 0;
    std::optional<double> fixedDt;
    bool fast = false;
    // Print what the run cost when it ends.
    bool stats = false;
    std::string scriptFile;
    std::vector<FrameRequest> screenshots;
    std::vector<FrameRequest> uiDumps;
    std::string openPage;
    // Random input from this seed once the script, if any, is done.
    std::optional<uint32_t> monkeySeed;
    std::string logFile;
    std::string logLevel = "log";
    bool help = false;
    bool version = false;
};

}  // namespace game
