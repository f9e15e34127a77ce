/*
 * Stores handlers in an ordered map under the pair of family and command number, so equal numbers
 * in different families do not collide.
 */
#include "server/CommandTable.h"

#include <stdexcept>

#include "server/CommandName.h"

namespace server {

void CommandTable::Add(protocol::COMMAND_FAMILY family, int32_t command, Handler handler) {
    const auto [entry, added] =
        handlers_.try_emplace({static_cast<int32_t>(family), command}, std::move(handler));
    // try_emplace leaves an existing entry as it was, so the first handler survives the throw.
    if (!added) {
        throw std::invalid_argument("CommandTable: " + CommandName::Of(family, command) +
                                    " has a handler already");
    }
}

const CommandTable::Handler* CommandTable::Find(protocol::COMMAND_FAMILY family,
                                                int32_t command) const {
    const auto entry = handlers_.find({static_cast<int32_t>(family), command});
    // Points into the map's own node, which later additions do not move.
    return entry == handlers_.end() ? nullptr : &entry->second;
}

}  // namespace server
