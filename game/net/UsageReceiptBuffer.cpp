/*
 * Passes each USAGE_RECEIVED payload to UsageDelivery, which settles the oldest waiting message.
 */
#include "game/net/UsageReceiptBuffer.h"

#include "game/net/UsageDelivery.h"

namespace game {

UsageReceiptBuffer::UsageReceiptBuffer() : AbstractBuffer(commandF) {
    AddCommand(protocol::USAGE_COMMAND::USAGE_RECEIVED, &UsageDelivery::OnReceipt);
}

}  // namespace game
