#pragma once
// The age gate in front of everything meant for grown-ups: four digits of a birth year on a
// digit pad. Each opening allows one answer: the fourth digit decides, and the gate closes.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/popups/BasePopupController.h"

namespace game {

class AgeCheckPopupController : public BasePopupController {
public:
    static constexpr size_t kDigits = 4;
    static constexpr int kAdultAge = 18;
    static constexpr int kEarliestYear = 1920;

    // The local calendar year; tests put a fixed one in its place.
    static inline std::function<int()> currentYear;

    // Set with the scene: the digit of each pad button is the text of its child label.
    std::vector<engine::Ref<engine::Button>> ageButtons;
    std::vector<engine::Ref<engine::Text>> ageTextFields;
    engine::Ref<engine::Button> clearButton;
    std::string rawAge;

    void OnNumberClick(engine::Button* button);
    void OnClearClick();
    bool IsAgeValid() const;
    void ClosePopup() override;

protected:
    void Start() override;

private:
    static int ClockYear();
    void SetDigit(size_t index, const std::string& digit);
};

}  // namespace game
