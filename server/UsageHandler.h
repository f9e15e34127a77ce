#pragma once
// Keeps the usage statistics clients send: four commands, each a list of records, none answered.
// Only a logged-in link's records are kept, under its device; a list that does not read whole,
// or that holds a record the game would not write, is dropped whole.

#include "server/CommandTable.h"
#include "server/HttpRouter.h"
#include "server/StatsStore.h"
#include "server/UsageRecordCheck.h"

namespace server {

class UsageHandler {
public:
    // The store must outlive the handlers; each keeps a copy of the check.
    static void Register(CommandTable& commands, StatsStore& store, const UsageRecordCheck& check);
    // The counts per kind as JSON, for the machine's own tools only.
    static HttpRouter::Handler SummaryRoute(const StatsStore& store);
};

}  // namespace server
