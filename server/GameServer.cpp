/*
 * Wires the server together and controls its life. The constructor loads the content, creates the
 * stores and routing tables and registers every handler, so both tables are filled before the
 * network object that serves from them exists. Start() opens the stores before the network, and
 * Stop() goes the other way round.
 */
#include "server/GameServer.h"

#include "server/BundleRoute.h"
#include "server/CommandTable.h"
#include "server/ContentCatalogue.h"
#include "server/DevHandler.h"
#include "server/HttpRouter.h"
#include "server/InfoHandler.h"
#include "server/ItemHandler.h"
#include "server/LinkProtocol.h"
#include "server/LoginHandler.h"
#include "server/NetworkServer.h"
#include "server/StatsStore.h"
#include "server/SupportHandler.h"
#include "server/SupportRoutes.h"
#include "server/TicketStore.h"
#include "server/UsageHandler.h"

namespace server {

// Members initialise in the header's order, so config_ is filled before its contentDir is read.
// The parameter has been moved from by then, which is why the body reads config_.
GameServer::GameServer(ServerConfig config)
    : config_(std::move(config)),
      catalogue_(
          std::make_unique<const ContentCatalogue>(ContentCatalogue::Load(config_.contentDir))),
      stats_(std::make_unique<StatsStore>()),
      tickets_(std::make_unique<TicketStore>()),
      commands_(std::make_unique<CommandTable>()),
      protocol_(std::make_unique<LinkProtocol>(*commands_)),
      router_(std::make_unique<HttpRouter>()) {
    LoginHandler::Register(*commands_);
    DevHandler::Register(*commands_, config_);
    UsageHandler::Register(*commands_, *stats_, UsageRecordCheck(config_.maxUsageRecords));
    InfoHandler::Register(*commands_, config_, *catalogue_);
    SupportHandler::Register(*commands_, *tickets_, config_.maxOpenTickets);
    // Handlers run only on the network threads, which start after the listeners are bound.
    ItemHandler::Register(*commands_, config_, *catalogue_, [this] { return httpPort(); });
    // The game's internet probe.
    router_->Add("GET", "/ping", [](const HttpRequest&) { return HttpResponse{204, {}, {}}; });
    router_->Add("GET", "/stats/summary", UsageHandler::SummaryRoute(*stats_));
    router_->AddPrefix("GET", BundleRoute::kPrefix, BundleRoute::Make(config_.contentDir));
    SupportRoutes::Register(*router_, *tickets_, config_);
    network_ = std::make_unique<NetworkServer>(config_, *protocol_, *router_);
}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(std::string& error) {
    const std::string db = config_.db.empty() ? StatsStore::kInMemory : config_.db;
    if (!stats_->Open(db, error)) {
        return false;
    }
    // The || stops at the first failure, so the network is not started without its ticket store.
    // Either failure closes both stores before returning.
    if (!tickets_->Open(db, error) || !network_->Start(error)) {
        tickets_->Close();
        stats_->Close();
        return false;
    }
    return true;
}

void GameServer::Stop() {
    // The network goes first because its threads run the handlers, which use both stores.
    network_->Stop();
    tickets_->Close();
    stats_->Close();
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

size_t GameServer::bytesInFlight() const {
    return network_->bytesInFlight();
}

}  // namespace server
