#pragma once
// The child data form: the parent tells the child's gender and age group, which go out as an
// analytics event once, and may read the privacy policy behind the age gate first.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/ui/Image.h"
#include "game/events/ChildDataButtonsState.h"
#include "game/popups/BasePopupController.h"
#include "game/ui/AbstractText.h"

namespace game {

class ChildDataCollectorPopupController : public BasePopupController {
public:
    static constexpr const char* kAgeCheckSource = "From_child_data_collector_popup";
    static constexpr double kErrorShownSeconds = 2;
    static constexpr float kErrorContainerAlpha = 0.7f;

    // The same build setting as the parents' page.
    std::string PRIVACY_POLICY = COLORBOOK_PRIVACY_URL;

    // Set with the template.
    engine::Ref<engine::Image> errorMessageContainer;
    engine::Ref<AbstractText> errorMessage;

    GENDER_BUTTONS_STATE genderButtonsState = GENDER_BUTTONS_STATE::UNSELECTED;
    AGE_BUTTONS_STATE ageButtonsState = AGE_BUTTONS_STATE::UNSELECTED;
    engine::RoutineHandle errorRoutine;

    void MaleButtonSelected() { genderButtonsState = GENDER_BUTTONS_STATE::MALE; }
    void FemaleButtonSelected() { genderButtonsState = GENDER_BUTTONS_STATE::FEMALE; }
    void LessThreeAgeButtonSelected() { ageButtonsState = AGE_BUTTONS_STATE::LESS_THREE_AGE; }
    void FourAgeButtonSelected() { ageButtonsState = AGE_BUTTONS_STATE::FOUR_AGE; }
    void MoreFiveAgeButtonSelected() { ageButtonsState = AGE_BUTTONS_STATE::MORE_FIVE_AGE; }
    void SendChildData();
    void OpenPrivacyPolicy();
    void OnPrivacyAgeCheckSuccess();
    void RemoveAgeCheckListeners();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowError(const std::string& key);
    static engine::Routine FadeError(engine::Ref<ChildDataCollectorPopupController> self);

    bool listensToAgeCheck_ = false;
};

}  // namespace game
