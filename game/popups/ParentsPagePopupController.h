#pragma once
// The parents' page behind the age gate: rate the game, write to support, read the privacy
// policy. What needs the connection shows the no-internet popup over the page instead.

#include <string>

#include "game/popups/BasePopupController.h"

namespace game {

class ParentsPagePopupController : public BasePopupController {
public:
    // Build settings: where rating and the privacy policy lead. The iOS address is kept for a
    // build on that platform; nothing here opens it.
    std::string PLAY_MARKET_APP_RATING = COLORBOOK_RATING_URL;
    std::string IOS_APP_RATING = COLORBOOK_RATING_URL;
    std::string PRIVACY_POLICY = COLORBOOK_PRIVACY_URL;

    void OnAppRating();
    void OnContactUs();
    void OnPrivacyPolicy();
    void OpenLink(const std::string& link);
    void ClosePopup() override;

private:
    static bool InternetAvailable();
    static void ShowNoInternet();
};

}  // namespace game
