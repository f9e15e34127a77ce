#include "server/GameServer.h"

#include "server/CommandTable.h"
#include "server/DevHandler.h"
#include "server/HttpRouter.h"
#include "server/LinkProtocol.h"
#include "server/LoginHandler.h"
#include "server/NetworkServer.h"

GameServer::GameServer(ServerConfig config)
    : config_(std::move(config)),
      commands_(std::make_unique<CommandTable>()),
      protocol_(std::make_unique<LinkProtocol>(*commands_)),
      router_(std::make_unique<HttpRouter>()) {
    LoginHandler::Register(*commands_);
    DevHandler::Register(*commands_, config_);
    // The game's internet probe.
    router_->Add("GET", "/ping", [](const HttpRequest&) { return HttpResponse{204, {}, {}}; });
    network_ = std::make_unique<NetworkServer>(config_, *protocol_, *router_);
}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(std::string& error) {
    return network_->Start(error);
}

void GameServer::Stop() {
    network_->Stop();
}

int GameServer::tcpPort() const {
    return network_->tcpPort();
}

int GameServer::wsPort() const {
    return network_->wsPort();
}

int GameServer::httpPort() const {
    return network_->httpPort();
}

size_t GameServer::openLinks() const {
    return network_->openLinks();
}
