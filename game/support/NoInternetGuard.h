#pragma once
// What the support popup checks before it asks the server anything: without the internet or
// the game server the no-internet popup shows instead of an answer that would never come.

namespace game {

class NoInternetGuard {
public:
    // True when the server is reachable; otherwise shows the no-internet popup.
    static bool ServerReachable();
};

}  // namespace game
