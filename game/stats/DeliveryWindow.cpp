/*
 * Counts unanswered batches and remembers a loss for good. The answer callback shares ownership of
 * the state, so it can still settle the count after the window itself is gone.
 */
#include "game/stats/DeliveryWindow.h"

#include "game/net/UsageDelivery.h"

namespace game {

DeliveryWindow::DeliveryWindow() : state_(std::make_shared<State>()) {}

bool DeliveryWindow::Send(const std::function<void()>& send, std::function<void()> delivered) {
    if (state_->lost) {
        return false;
    }
    ++state_->inFlight;
    const bool taken =
        UsageDelivery::Send(send, [state = state_, delivered = std::move(delivered)](bool ok) {
            --state->inFlight;
            if (ok) {
                delivered();
            } else {
                state->lost = true;
            }
        });
    // A refused batch is taken off the count here, and the refusal counts as a loss.
    if (!taken) {
        --state_->inFlight;
        state_->lost = true;
    }
    return taken;
}

bool DeliveryWindow::Full() const {
    return state_->inFlight >= kBatchesInFlight;
}

bool DeliveryWindow::Idle() const {
    return state_->inFlight == 0;
}

}  // namespace game
