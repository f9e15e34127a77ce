/*
 * Runs the buttons of the parents' page. Each handler records its action first, so a press counts
 * even without a connection, and then tests the connection. On success it opens its link or popup
 * and closes the page; otherwise the page stays open under the no-internet popup.
 */
#include "game/popups/ParentsPagePopupController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "game/net/InternetChecker.h"
#include "game/popups/PopupManagerLight.h"
#include "game/stats/StatInfoController.h"

namespace game {

namespace {

void Record(USER_STAT_ACTION action) {
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddUserAction(action);
    }
}

}  // namespace

bool ParentsPagePopupController::InternetAvailable() {
    return InternetChecker::Instance && InternetChecker::Instance->IsAvailableInternet();
}

void ParentsPagePopupController::ShowNoInternet() {
    if (PopupManagerLight::Instance) {
        PopupManagerLight::Instance->ShowPopup(protocol::PopupType::NO_INTERNET);
    }
}

void ParentsPagePopupController::OnAppRating() {
    Record(USER_STAT_ACTION::RATE_APP);
    if (!InternetAvailable()) {
        ShowNoInternet();
        return;
    }
    OpenLink(PLAY_MARKET_APP_RATING);
    ClosePopup();
}

void ParentsPagePopupController::OnContactUs() {
    Record(USER_STAT_ACTION::SUPPORT);
    // Support needs the server as well as the internet, so this test is stricter than
    // InternetAvailable, which serves the two links.
    if (!InternetChecker::Instance || !InternetChecker::Instance->IsInternetAndServerReachable()) {
        ShowNoInternet();
        return;
    }
    if (PopupManagerLight::Instance) {
        PopupManagerLight::Instance->ShowPopup(protocol::PopupType::SUPPORT);
    }
    ClosePopup();
}

void ParentsPagePopupController::OnPrivacyPolicy() {
    Record(USER_STAT_ACTION::PRIVACY_POLICY);
    if (!InternetAvailable()) {
        ShowNoInternet();
        return;
    }
    OpenLink(PRIVACY_POLICY);
    ClosePopup();
}

void ParentsPagePopupController::OpenLink(const std::string& link) {
    engine::UrlOpener::Open(link);
}

void ParentsPagePopupController::ClosePopup() {
    BasePopupController::ClosePopup();
    // The handlers close the page through here too, so a successful rating press records RATE_APP
    // and then CLOSE_PARENT_PAGE.
    Record(USER_STAT_ACTION::CLOSE_PARENT_PAGE);
}

}  // namespace game
