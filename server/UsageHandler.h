#pragma once
// Keeps the usage statistics clients send: four commands, each a list of records, none answered.
// Only a logged-in link's records are kept, under its device; a list that does not read whole
// is dropped whole.

#include "server/CommandTable.h"
#include "server/HttpRouter.h"
#include "server/StatsStore.h"

namespace server {

class UsageHandler {
public:
    // The store must outlive the handlers.
    static void Register(CommandTable& commands, StatsStore& store);
    // The counts per kind as JSON, for the machine's own tools only.
    static HttpRouter::Handler SummaryRoute(const StatsStore& store);
};

}  // namespace server
