#pragma once
// Answers the game's support commands from the ticket store: the list of the device's requests,
// one conversation, a new request, an answer, closing and deleting. Every command of a link is
// answered, a refusal as false or an empty record, so that the game never waits; refusals and
// failures are logged. Only a logged-in link's device is served.

#include <cstddef>

#include "server/CommandTable.h"
#include "server/TicketStore.h"

namespace server {

class SupportHandler {
public:
    // The store must outlive the handlers.
    static void Register(CommandTable& commands, TicketStore& store, size_t maxOpenTickets);
};

}  // namespace server
