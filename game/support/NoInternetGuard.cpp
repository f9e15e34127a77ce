/*
 * Asks the internet checker about the server and shows the no-internet popup when the answer is no
 * or there is no checker.
 */
#include "game/support/NoInternetGuard.h"

#include "game/net/InternetChecker.h"
#include "game/popups/PopupManagerLight.h"

namespace game {

bool NoInternetGuard::ServerReachable() {
    if (InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable()) {
        return true;
    }
    if (PopupManagerLight::Instance) {
        PopupManagerLight::Instance->ShowPopup(protocol::PopupType::NO_INTERNET);
    }
    return false;
}

}  // namespace game
