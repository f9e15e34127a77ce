/*
 * Keeps a first-in, first-out queue of callbacks, one for each usage message awaiting its receipt.
 * OnLogin opens the way for Send and selects the mode, OnReceipt settles the front entry, and
 * OnLinkChanged fails the rest and requires a new login. All state is static and shared.
 */
#include "game/net/UsageDelivery.h"

#include <exception>
#include <optional>

#include "engine/core/Log.h"
#include "protocol/JsonHelper.h"
#include "protocol/LoginSuccessView.h"

namespace game {

bool UsageDelivery::Send(const std::function<void()>& send, Settle settle) {
    if (!loggedIn_ || (linkUp_ && !linkUp_())) {
        return false;
    }
    if (acknowledges_) {
        // Queued before sending, so the callback is already in place if the link changes or a
        // receipt arrives during send.
        pending_.push_back(std::move(settle));
        send();
        return true;
    }
    send();
    settle(true);
    return true;
}

void UsageDelivery::OnLogin(const std::string& data) {
    std::optional<protocol::LoginSuccessView> view;
    try {
        view = protocol::JsonHelper::ToObject<protocol::LoginSuccessView>(data);
    } catch (const std::exception&) {
        engine::Log::Warning("LOGIN_SUCCESS carries what it should not: " + data);
    }
    // An unreadable payload leaves view empty: the login still counts, but without
    // acknowledgements.
    acknowledges_ = view && view->acknowledgesUsage;
    loggedIn_ = true;
}

void UsageDelivery::OnReceipt(const std::string& data) {
    if (pending_.empty()) {
        engine::Log::Warning("USAGE_RECEIVED without a usage message waiting for it");
        return;
    }
    Settle settle = std::move(pending_.front());
    pending_.pop_front();
    settle(data == "true");
}

void UsageDelivery::OnLinkChanged() {
    loggedIn_ = false;
    acknowledges_ = false;
    // The queue is emptied and the login reset first, so a callback that calls Send again gets
    // false.
    std::deque<Settle> lost = std::exchange(pending_, {});
    for (Settle& settle : lost) {
        settle(false);
    }
}

void UsageDelivery::WatchLink(std::function<bool()> linkUp) {
    linkUp_ = std::move(linkUp);
}

void UsageDelivery::Forget() {
    pending_.clear();
}

}  // namespace game
