#pragma once
// Follows each usage-statistics message until it is known whether the server has it. A server
// that says at login that it acknowledges usage answers every usage message, in order, with
// USAGE_RECEIVED; with any other server a message counts as delivered once an open, logged-in
// link has taken it. A message the link lost before its answer counts as not delivered, so the
// caller keeps what it sent.

#include <deque>
#include <functional>
#include <string>

namespace game {

class UsageDelivery {
public:
    // Called once with true when the server has the message (or has refused it for good), with
    // false when the link went first or the server could not keep it.
    using Settle = std::function<void(bool delivered)>;

    // Runs send, which must send one usage message, when a logged-in link is open; false, with
    // nothing sent and settle never called, otherwise.
    static bool Send(const std::function<void()>& send, Settle settle);

    // The login succeeded on the current link; data is the LOGIN_SUCCESS payload.
    static void OnLogin(const std::string& data);
    // The server's USAGE_RECEIVED for the oldest message not yet answered.
    static void OnReceipt(const std::string& data);
    // The link was replaced or closed: every message still unanswered is not delivered.
    static void OnLinkChanged();
    // The connection's own view of its link, which knows of a close a moment before the bus
    // does; none (when there is no connection) leaves the login alone to decide.
    static void WatchLink(std::function<bool()> linkUp);
    // Drops what is pending without settling it, for an owner that goes away.
    static void Forget();

    static bool acknowledges() { return acknowledges_; }
    static size_t pending() { return pending_.size(); }

private:
    static inline std::function<bool()> linkUp_;
    static inline bool loggedIn_ = false;
    static inline bool acknowledges_ = false;
    static inline std::deque<Settle> pending_;
};

}  // namespace game
