#pragma once
// The start scene's authored data: the server table and transport settings, the internet
// probe address, the development build number and the tutorial's try-out switch. Read from
// scenes/StartScene.json in the package folder; the command line may override parts of it.

#include <string>

#include "engine/platform/JsonMapper.h"
#include "game/net/ConnectionType.h"
#include "game/net/IPList.h"
#include "game/net/TestVersion.h"

namespace game {

struct ConnectionSettings {
    SERVER Server = SERVER::LOCAL;
    CONNECTION_TYPE ConnectionType = CONNECTION_TYPE::IP_SOCKET;
    std::string serverIp;
    int serverPort = -1;
    IPList ipList;
    bool pingServer = false;
    int pingServerDelay = 1000;
    double responseServerTimeOut = 3000;
    double socketTimeOut = 5000;
};

JSON_RECORD(ConnectionSettings, Server, ConnectionType, serverIp, serverPort, ipList, pingServer,
            pingServerDelay, responseServerTimeOut, socketTimeOut);
JSON_RECORD(TestVersion, version);

struct StartSceneData {
    ConnectionSettings connection;
    std::string probeUrl;
    TestVersion testVersion;
    // Runs the tutorial whatever the server's switch says, for trying it out; off in a release.
    bool forceTutorialEnable = false;

    static constexpr const char* kFile = "scenes/StartScene.json";
    // False with the reason when the file is missing or malformed.
    [[nodiscard]] static bool Load(const std::string& packageFolder, StartSceneData& out,
                                   std::string& error);
};

JSON_RECORD(StartSceneData, connection, probeUrl, testVersion, forceTutorialEnable);

}  // namespace game
