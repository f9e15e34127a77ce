/*
 * Finds a server's address by scanning the table in order, so the first duplicate wins.
 */
#include "game/net/IPList.h"

namespace game {

SERVER_DATA IPList::GetServerData(SERVER server) const {
    for (const SERVER_DATA& entry : list) {
        if (entry.server == server) {
            return entry;
        }
    }
    return list.empty() ? SERVER_DATA{} : list.front();
}

}  // namespace game
