#pragma once
// The server table authored with the start scene: an address and port per server entry.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/JsonMapper.h"
#include "game/net/Server.h"

namespace game {

struct SERVER_DATA {
    SERVER server = SERVER::TEST_KESTA;
    // A numeric address or a host name.
    std::string ip;
    int32_t port = 0;
};

JSON_RECORD(SERVER_DATA, server, ip, port);

struct IPList {
    std::vector<SERVER_DATA> list;

    // The first entry for the server, else the first entry, else an empty TEST_KESTA entry.
    SERVER_DATA GetServerData(SERVER server) const;
};

JSON_RECORD(IPList, list);

}  // namespace game
