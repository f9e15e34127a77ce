/*
 * Collects digits from the pad buttons in rawAge and shows each one in the text field of the same
 * index. The last digit triggers the check, which broadcasts SUCCESS or FAIL, and ClosePopup then
 * resets the gate and broadcasts CLOSED. Start only attaches the click listeners, which do nothing
 * once the controller is gone.
 */
#include "game/popups/AgeCheckPopupController.h"

#include <charconv>
#include <ctime>

#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "game/stats/StatInfoController.h"

namespace game {

void AgeCheckPopupController::Start() {
    engine::Ref<AgeCheckPopupController> self(this);
    if (clearButton) {
        clearButton->AddClickListener([self] {
            if (self) {
                self->OnClearClick();
            }
        });
    }
    for (const engine::Ref<engine::Button>& button : ageButtons) {
        if (!button) {
            continue;
        }
        button->AddClickListener([self, target = button] {
            if (self && target) {
                self->OnNumberClick(target.Get());
            }
        });
    }
}

void AgeCheckPopupController::OnNumberClick(engine::Button* button) {
    const engine::Text* label =
        button ? button->gameObject()->GetComponentInChildren<engine::Text>() : nullptr;
    const std::string digit = label ? label->text() : std::string();
    if (rawAge.size() < kDigits) {
        // The length before appending is the index of the field to fill, so SetDigit has to run
        // first. A button without a label adds an empty string and leaves the entry unchanged.
        SetDigit(rawAge.size(), digit);
        rawAge += digit;
    }
    if (rawAge.size() != kDigits) {
        return;
    }
    if (IsAgeValid()) {
        // Statistics are optional; without their controller the answer is still broadcast.
        if (StatInfoController::Instance) {
            StatInfoController::Instance->AddUserAction(USER_STAT_ACTION::AGE_SUCCESS);
            StatInfoController::Instance->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::PASSED_AGE_CHECK);
        }
        Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    } else {
        Messenger<>::Broadcast(AGE_CHECK_EVENT::FAIL);
    }
    ClosePopup();
}

void AgeCheckPopupController::OnClearClick() {
    if (rawAge.empty()) {
        return;
    }
    rawAge.pop_back();
    // After the removal the length is the index of the removed digit: "199" becomes "19", and
    // field 2 is blanked.
    SetDigit(rawAge.size(), "");
}

bool AgeCheckPopupController::IsAgeValid() const {
    int year = 0;
    const char* end = rawAge.data() + rawAge.size();
    const auto [stop, error] = std::from_chars(rawAge.data(), end, year);
    // The whole entry must be a number; trailing characters that are not digits make it invalid.
    if (error != std::errc() || stop != end) {
        return false;
    }
    const int now = currentYear ? currentYear() : ClockYear();
    // Only the year counts, not the birthday. In 2024, 2006 passes and 2007 fails; 1920 itself is
    // refused, and 1921 is the earliest year accepted.
    return year > kEarliestYear && year <= now - kAdultAge;
}

void AgeCheckPopupController::ClosePopup() {
    if (!rawAge.empty()) {
        for (size_t i = 0; i < ageTextFields.size(); ++i) {
            SetDigit(i, "");
        }
    }
    rawAge.clear();
    gameObject()->SetActive(false);
    // Sent last, so listeners find the gate already emptied and inactive.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::CLOSED);
}

int AgeCheckPopupController::ClockYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 means 2024.
    return local.tm_year + 1900;
}

void AgeCheckPopupController::SetDigit(size_t index, const std::string& digit) {
    // An index beyond the fields or an unset field is skipped, so the entry works even with fewer
    // fields than digits.
    if (index < ageTextFields.size() && ageTextFields[index]) {
        ageTextFields[index]->SetText(digit);
    }
}

}  // namespace game
